#include "convert/conversion.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "convert/conversion_picture.h"
#include "convert/file_names.h"
#include "convert/output_directory.h"
#include "core/local_path.h"
#include "draw/graph_svg_file.h"
#include "graph/graph_file.h"
#include "graph/graph_header.h"
#include "graph/graph_json.h"
#include "graph/pwf.h"
#include "repair/camp_directions.h"
#include "repair/check_nodes.h"
#include "repair/useless_connections.h"

namespace fs = std::filesystem;

namespace {

// Records why the conversion failed.
void fail(ConversionResult& result, Status failure) {
  result.failureReason = failure.describe();
  result.failure = std::move(failure);
}

// A file that could not be made since its directory is missing: the caller
// was to make that directory, so the reason is why it is not there ("unable
// to create the directory out/graph: Permission denied"). Any other failure
// is its own reason.
Status whyDirectoryMissing(Status failure, const std::string& directory) {
  if (failure.systemError() != ENOENT) {
    return failure;
  }
  Status missing = missingDirectoryReason(directory);
  return missing.ok() ? failure : missing;
}

// Thinning rounds over a graph that passed the check, and after a repair. A
// round may cut links that the cuts of the round before made useless; these
// counts are those of the older converter, so that graphs come out link for
// link as they always did.
constexpr int kThinningPassesGood = 8;
constexpr int kThinningPassesRepaired = 32;
// A repair loop gives up after this many calls of the check: one first call
// and 33 retries, the budget the older converter had, so that the same
// damaged files are mended or given up as before.
constexpr int kRepairCalls = 34;
// A good graph that reloads with this many nodes or fewer is not counted as
// saved: the older converter judged so, and its counts are kept.
constexpr size_t kMinimumSavedNodes = 5;

constexpr int32_t kOptionsGood = GraphOption::Compressed | GraphOption::Exten;
constexpr int32_t kOptionsRepaired = kOptionsGood | GraphOption::Repaired;

// One PWF conversion under way: the graph, what it reports to, and its result.
struct PwfConversion {
  Graph& graph;
  const ConversionSettings& settings;
  ConversionEvents& events;
  RepairSession repair;
  ConversionResult result;

  PwfConversion(Graph& graph, const ConversionSettings& settings, ConversionEvents& events)
      : graph(graph), settings(settings), events(events), repair(events) {}

  void reach(ConversionStep step) { events.reached(step, result); }

  void finish(ConversionOutcome outcome, Status failure = Status()) {
    result.outcome = outcome;
    fail(result, std::move(failure));
  }
};

void repairUntilConsistent(PwfConversion& work) {
  for (int call = 0; call < kRepairCalls; ++call) {
    if (checkNodes(work.graph, true, work.repair)) {
      return;
    }
  }
}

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

// A picture, viewer or model of the saved graph at `path` that could not be
// written: the file an earlier run left there goes, and the result keeps the
// first such failure of its kind in the words the console shows (the log has
// every one).
void notePicture(Status written, const std::string& path, Status& status, std::string& failure) {
  if (written.ok()) return;
  removeStaleCompanion(path);
  if (!status.ok()) return;
  failure = pictureFailureText(written);
  status = std::move(written);
}

Status saveConverted(PwfConversion& work, int32_t options) {
  const ExtenHeader exten = extensionWithAuthor(work.graph.author);
  const JsonCompanion json = work.settings.writeJson ? JsonCompanion::Write : JsonCompanion::Skip;
  const std::string& directory = work.result.outputDirectory;
  const std::string& name = work.result.output;
  Status companion;
  Status saved = saveGraphFile(work.graph, directory.c_str(), name.c_str(), options, &exten, json,
                               work.events, &companion);
  if (!saved.ok()) {
    work.result.systemReason = saved.systemText();
    return whyDirectoryMissing(std::move(saved), directory);
  }
  if (!companion.ok()) {
    work.result.companionFailure = companionFailureText(directory.c_str(), name.c_str(), companion);
    removeStaleCompanion(graphJsonPath(directory.c_str(), name.c_str()));
  }
  if (work.settings.writeSvg) {
    notePicture(drawConvertedGraph(work.graph, work.repair, directory, name, work.events),
                joinPath(directory, pictureNameForGraph(name)), work.result.picture,
                work.result.pictureFailure);
  }
  if (work.settings.writeHtml) {
    notePicture(viewConvertedGraph(work.graph, work.repair, directory, name, work.events),
                joinPath(directory, viewerNameForGraph(name)), work.result.picture,
                work.result.pictureFailure);
  }
  if (work.settings.writeGltf) {
    notePicture(modelConvertedGraph(work.graph.nodes, work.repair, directory, name, work.events),
                joinPath(directory, modelNameForGraph(name)), work.result.model,
                work.result.modelFailure);
  }
  return saved;
}

// Reads the saved file back into the graph: what a later load will see.
Status reloadSaved(PwfConversion& work) {
  work.graph.nodes.clear();
  return loadGraphFile(work.graph, work.result.outputDirectory.c_str(),
                       work.result.output.c_str(), "Graph", work.events);
}

// The thinning removes links in both directions and can leave a node cut off;
// a graph that was consistent as read is then saved as read instead.
void thinConsistentGraph(PwfConversion& work) {
  std::vector<Node> asRead = work.graph.nodes;
  thinGraph(work.graph, kThinningPassesGood, work.repair);
  if (checkNodes(work.graph, false, work.repair)) {
    return;
  }
  work.events.message(kLevelError,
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
  Status saved = saveConverted(work, kOptionsGood);
  if (!saved.ok()) {
    work.finish(ConversionOutcome::GoodSaveFailed, std::move(saved));
    return;
  }
  Status reloaded = reloadSaved(work);
  if (!reloaded.ok()) {
    work.finish(ConversionOutcome::GoodNotConfirmed, std::move(reloaded));
    return;
  }
  const size_t count = work.graph.nodes.size();
  if (count <= kMinimumSavedNodes) {
    work.finish(ConversionOutcome::GoodNotConfirmed,
                Status::failure("only " + std::to_string(count) + " nodes; more than " +
                                std::to_string(kMinimumSavedNodes) + " are needed"));
    return;
  }
  work.result.nodesSaved = static_cast<int32_t>(count);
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
    work.finish(ConversionOutcome::RepairFailed,
                Status::failure(work.graph.nodes.empty() ? "the repair removed every node"
                                                         : "the repair ran out of check passes"));
    return;
  }
  work.reach(ConversionStep::Repaired);
  Status saved = saveConverted(work, kOptionsRepaired);
  if (!saved.ok()) {
    work.finish(ConversionOutcome::RepairedSaveFailed, std::move(saved));
    return;
  }
  Status reloaded = reloadSaved(work);
  if (!reloaded.ok()) {
    work.finish(ConversionOutcome::RepairedReloadFailed, std::move(reloaded));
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

  PwfLoad loaded = loadPwf(graph, pwfPath.c_str());
  if (loaded.result == PwfResult::OpenFailed) {
    work.result.systemReason = loaded.status.systemText();
    work.events.message(kLevelError, "%s: %s.", pwfPath.c_str(),
                        work.result.systemReason.c_str());
    work.finish(ConversionOutcome::PwfNotOpened, std::move(loaded.status));
    return work.result;
  }
  if (loaded.result != PwfResult::Ok) {
    work.finish(ConversionOutcome::NotAPwfFile, std::move(loaded.status));
    return work.result;
  }
  if (graph.nodes.empty()) {
    work.finish(ConversionOutcome::NotAPwfFile, Status::failure("the file holds no nodes"));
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
  Status loaded = loadGraphFile(graph, ".", graphPath.c_str(), "Graph", events);
  if (!loaded.ok()) {
    result.outcome = ConversionOutcome::GraphNotLoaded;
    result.systemReason = loaded.systemText();
    fail(result, std::move(loaded));
    return result;
  }
  result.nodesRead = static_cast<int32_t>(graph.nodes.size());
  if (graph.nodes.size() > static_cast<size_t>(kMaxPwfNodes)) {
    result.outcome = ConversionOutcome::TooManyNodesForPwf;
    fail(result, Status::failure(std::to_string(graph.nodes.size()) + " nodes; a PWF file holds " +
                                 std::to_string(kMaxPwfNodes) + " at most"));
    return result;
  }
  Status saved = savePwf(graph, result.output.c_str(), result.outputDirectory.c_str());
  if (!saved.ok()) {
    result.outcome = ConversionOutcome::PwfWriteFailed;
    result.systemReason = saved.systemText();
    // A path too long to be shown whole is refused before any system call.
    if (saved.systemError() != 0) {
      events.message(kLevelError, "%s: %s.",
                     joinPath(result.outputDirectory, result.output).c_str(),
                     result.systemReason.c_str());
    }
    fail(result, whyDirectoryMissing(std::move(saved), result.outputDirectory));
    return result;
  }
  result.nodesSaved = result.nodesRead;
  result.outcome = ConversionOutcome::PwfSaved;
  return result;
}
