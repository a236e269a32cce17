#include "convert/conversion.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "convert/conversion_picture.h"
#include "convert/file_names.h"
#include "core/local_path.h"
#include "core/platform.h"
#include "graph/graph_file.h"
#include "graph/graph_header.h"
#include "graph/graph_json.h"
#include "graph/pwf.h"
#include "repair/camp_directions.h"
#include "repair/check_nodes.h"
#include "repair/useless_connections.h"

namespace fs = std::filesystem;

namespace {

// Thinning rounds over a graph that passed the check, and after a repair.
constexpr int kThinningPassesGood = 8;
constexpr int kThinningPassesRepaired = 32;
// A repair loop gives up after this many calls of the check.
constexpr int kRepairCalls = 34;
// A good graph that reloads with this many nodes or fewer is not counted as saved.
constexpr size_t kMinimumSavedNodes = 5;

constexpr int32_t kOptionsGood = GraphOption::Compressed | GraphOption::Exten;
constexpr int32_t kOptionsRepaired = kOptionsGood | GraphOption::Repaired;

// One PWF conversion under way: the graph, what it reports to, and its result.
struct PwfConversion {
  Graph& graph;
  const ConversionSettings& settings;
  ConversionEvents& events;
  ErrorKeeper log;
  RepairSession repair;
  ConversionResult result;

  PwfConversion(Graph& graph, const ConversionSettings& settings, ConversionEvents& events)
      : graph(graph), settings(settings), events(events), log(events), repair(log) {}

  void reach(ConversionStep step) { events.reached(step, result); }

  void finish(ConversionOutcome outcome, std::string reason = std::string()) {
    result.outcome = outcome;
    result.failureReason = std::move(reason);
  }
};

std::string describe(PwfResult loaded) {
  switch (loaded) {
    case PwfResult::BadVersion:
      return "not a PWF version 7 file";
    case PwfResult::BadHeader:
      return "no PWF header";
    case PwfResult::BadCount:
      return "node count out of range";
    case PwfResult::ShortNode:
      return "the file ends inside a node record";
    case PwfResult::BadNumber:
      return "a node number is out of range";
    case PwfResult::OpenFailed:
      return "unable to open the file";
    case PwfResult::Ok:
      break;
  }
  return "the file holds no nodes";
}

// The system's reason for the failure on path that just happened; empty when
// the failure was none of the system's (errno 0).
std::string systemReasonNow(const std::string& path) {
  return errno != 0 ? fileFailureReason(path, errno) : std::string();
}

void repairUntilConsistent(PwfConversion& work) {
  for (int call = 0; call < kRepairCalls; ++call) {
    if (checkNodes(work.graph, true, work.repair)) {
      return;
    }
  }
}

// Hands everything on and keeps the warning a graph save gives when its JSON
// companion could not be written (the only warning the save gives).
class CompanionWatch : public DiagnosticSink {
 public:
  explicit CompanionWatch(DiagnosticSink& next) : next_(next) {}

  void write(const char* level, const char* message) override {
    if (std::strcmp(level, kLevelWarning) == 0) {
      failure_ = message;
    }
    next_.write(level, message);
  }

  const std::string& failure() const { return failure_; }

 private:
  DiagnosticSink& next_;
  std::string failure_;
};

// A companion or picture that could not be written for the new graph must
// not survive from an earlier run: it would describe another graph. Only a
// regular file (or a link to one) is removed; a directory, a FIFO or a
// device at that name was never written by a conversion.
void removeStaleCompanion(const std::string& path) {
  std::error_code error;
  if (fs::is_regular_file(fs::status(nativePath(path), error))) {
    fs::remove(nativePath(path), error);
  }
}

bool saveConverted(PwfConversion& work, int32_t options) {
  const ExtenHeader exten = extensionWithAuthor(work.graph.author);
  const JsonCompanion json = work.settings.writeJson ? JsonCompanion::Write : JsonCompanion::Skip;
  const std::string& directory = work.result.outputDirectory;
  const std::string& name = work.result.output;
  work.log.forget();
  CompanionWatch watch(work.log);
  errno = 0;
  if (!saveGraphFile(work.graph, directory.c_str(), name.c_str(), options, &exten, json, watch)) {
    work.result.systemReason = systemReasonNow(joinPath(directory, name));
    return false;
  }
  if (!watch.failure().empty()) {
    work.result.companionFailure = watch.failure();
    removeStaleCompanion(graphJsonPath(directory.c_str(), name.c_str()));
  }
  if (work.settings.writeSvg &&
      !drawConvertedGraph(work.graph.nodes, work.repair, directory, name, work.log)) {
    work.result.pictureFailure = work.log.lastErrorOr("unable to write the picture");
    removeStaleCompanion(joinPath(directory, pictureNameForGraph(name)));
  }
  return true;
}

// Reads the saved file back into the graph: what a later load will see.
bool reloadSaved(PwfConversion& work) {
  work.graph.nodes.clear();
  work.log.forget();
  return loadGraphFile(work.graph, work.result.outputDirectory.c_str(),
                       work.result.output.c_str(), "Graph", work.log);
}

// The thinning removes links in both directions and can leave a node cut off;
// a graph that was consistent as read is then saved as read instead.
void thinConsistentGraph(PwfConversion& work) {
  std::vector<Node> asRead = work.graph.nodes;
  thinGraph(work.graph, kThinningPassesGood, work.repair);
  if (checkNodes(work.graph, false, work.repair)) {
    return;
  }
  work.log.message(kLevelError,
                   "Removing useless connections made %s inconsistent; "
                   "keeping all of its connections.",
                   work.result.output.c_str());
  work.graph.nodes = std::move(asRead);
  work.repair.forgetRemovedLinks();
}

void finishConsistentGraph(PwfConversion& work) {
  work.reach(ConversionStep::FoundConsistent);
  if (work.settings.removeUselessConnections) {
    work.reach(ConversionStep::ThinningStarted);
    thinConsistentGraph(work);
  }
  if (!saveConverted(work, kOptionsGood)) {
    work.finish(ConversionOutcome::GoodSaveFailed, work.log.lastErrorOr("unable to save"));
    return;
  }
  if (!reloadSaved(work)) {
    work.finish(ConversionOutcome::GoodNotConfirmed, work.log.lastErrorOr("unable to reload"));
    return;
  }
  const size_t reloaded = work.graph.nodes.size();
  if (reloaded <= kMinimumSavedNodes) {
    work.finish(ConversionOutcome::GoodNotConfirmed,
                "only " + std::to_string(reloaded) + " nodes; more than " +
                    std::to_string(kMinimumSavedNodes) + " are needed");
    return;
  }
  work.result.nodesSaved = static_cast<int32_t>(reloaded);
  work.finish(ConversionOutcome::GoodSaved);
}

void repairAndFinish(PwfConversion& work) {
  work.reach(ConversionStep::RepairStarted);
  repairUntilConsistent(work);
  thinGraph(work.graph, kThinningPassesRepaired, work.repair);
  repairUntilConsistent(work);
  if (!checkNodes(work.graph, false, work.repair)) {
    // With passes left the repair ends consistent; so it either took every
    // node away or used up the passes.
    work.finish(ConversionOutcome::RepairFailed, work.graph.nodes.empty()
                                                     ? "the repair removed every node"
                                                     : "the repair ran out of check passes");
    return;
  }
  work.reach(ConversionStep::Repaired);
  if (!saveConverted(work, kOptionsRepaired)) {
    work.finish(ConversionOutcome::RepairedSaveFailed, work.log.lastErrorOr("unable to save"));
    return;
  }
  if (!reloadSaved(work)) {
    work.finish(ConversionOutcome::RepairedReloadFailed, work.log.lastErrorOr("unable to reload"));
    return;
  }
  work.result.nodesSaved = static_cast<int32_t>(work.graph.nodes.size());
  work.finish(ConversionOutcome::RepairedSaved);
}

}  // namespace

ConversionResult convertPwfToGraph(Graph& graph, const std::string& pwfPath,
                                   const std::string& outputDirectory,
                                   const ConversionSettings& settings, ConversionEvents& events) {
  return convertPwfToGraph(graph, pwfPath, OutputFile{outputDirectory, graphNameForPwf(pwfPath)},
                           settings, events);
}

ConversionResult convertPwfToGraph(Graph& graph, const std::string& pwfPath,
                                   const OutputFile& output, const ConversionSettings& settings,
                                   ConversionEvents& events) {
  PwfConversion work(graph, settings, events);
  work.result.input = pwfPath;
  work.result.output = output.name;
  work.result.outputDirectory = output.directory;
  graph.nodes.clear();

  const PwfResult loaded = loadPwf(graph, pwfPath.c_str());
  if (loaded == PwfResult::OpenFailed) {
    // The failed open is the loader's last system call: errno still tells why.
    work.result.systemReason = platform::describeError(errno);
    work.log.message(kLevelError, "%s: %s.", pwfPath.c_str(), work.result.systemReason.c_str());
    work.finish(ConversionOutcome::PwfNotOpened, work.result.systemReason);
    return work.result;
  }
  if (loaded != PwfResult::Ok || graph.nodes.empty()) {
    work.finish(ConversionOutcome::NotAPwfFile, describe(loaded));
    return work.result;
  }
  if (settings.fixCampDirections) {
    for (Node& node : graph.nodes) {
      repairCampDirections(node);
    }
  }
  work.result.nodesRead = static_cast<int32_t>(graph.nodes.size());
  work.reach(ConversionStep::Opened);

  if (checkNodes(graph, false, work.repair)) {
    finishConsistentGraph(work);
  } else {
    repairAndFinish(work);
  }
  work.result.removedLinks = work.repair.removedLinks();
  work.result.deletedNodes = work.repair.deletedNodes();
  return work.result;
}

ConversionResult convertGraphToPwf(Graph& graph, const std::string& graphPath,
                                   const std::string& outputDirectory, ConversionEvents& events) {
  return convertGraphToPwf(graph, graphPath,
                           OutputFile{outputDirectory, pwfNameForGraph(graphPath)}, events);
}

ConversionResult convertGraphToPwf(Graph& graph, const std::string& graphPath,
                                   const OutputFile& output, ConversionEvents& events) {
  ConversionResult result;
  result.input = graphPath;
  result.output = output.name;
  result.outputDirectory = output.directory;

  graph.nodes.clear();
  ErrorKeeper log(events);
  errno = 0;
  if (!loadGraphFile(graph, ".", graphPath.c_str(), "Graph", log)) {
    result.outcome = ConversionOutcome::GraphNotLoaded;
    result.systemReason = systemReasonNow(graphPath);
    result.failureReason = log.lastErrorOr("unable to load");
    return result;
  }
  result.nodesRead = static_cast<int32_t>(graph.nodes.size());
  if (graph.nodes.size() > static_cast<size_t>(kMaxPwfNodes)) {
    result.outcome = ConversionOutcome::TooManyNodesForPwf;
    result.failureReason = std::to_string(graph.nodes.size()) + " nodes; a PWF file holds " +
                           std::to_string(kMaxPwfNodes) + " at most";
    return result;
  }
  errno = 0;
  if (!savePwf(graph, result.output.c_str(), result.outputDirectory.c_str())) {
    result.outcome = ConversionOutcome::PwfWriteFailed;
    // A path too long to be shown whole is refused before any system call.
    if (errno != 0) {
      result.systemReason =
          fileFailureReason(joinPath(result.outputDirectory, result.output), errno);
      log.message(kLevelError, "%s: %s.", joinPath(result.outputDirectory, result.output).c_str(),
                  result.systemReason.c_str());
    }
    result.failureReason =
        result.systemReason.empty() ? "path too long" : result.systemReason;
    return result;
  }
  result.nodesSaved = result.nodesRead;
  result.outcome = ConversionOutcome::PwfSaved;
  return result;
}
