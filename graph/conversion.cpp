/*
 * Converts a PWF file into a graph file, and a graph file back into a PWF file. The PWF direction
 * loads the file, runs the node check and takes one of two paths. A consistent graph is thinned if
 * the remove_useless flag is set, then saved with kOptionsGood and reloaded. An inconsistent graph
 * is repaired, always thinned and repaired again, then rechecked, saved with kOptionsRepaired and
 * reloaded. Each PWF outcome prints a line prefixed with the graph name and bumps the summary
 * counters kept in the Nodix object; the reverse direction changes no counter.
 */
#include "graph/conversion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/load_graph.h"
#include "app/nodix.h"
#include "core/local_path.h"
#include "core/logger.h"
#include "graph/graph_file.h"
#include "graph/graph_header.h"
#include "graph/pwf.h"

namespace {

#ifdef _WIN32
// Windows paths may use either slash, so graphNameForPwf finds the file name after the last of
// either one.
constexpr const char* kPathSeparators = "/\\";
#else
constexpr const char* kPathSeparators = "/";
#endif

// Thinning rounds over a graph that passed the check, and after a repair.
constexpr int kThinningPassesGood = 8;
// A repaired graph gets four times the thinning passes of a consistent one; each pass visits every
// node once.
constexpr int kThinningPassesRepaired = 32;
// A repair loop gives up after this many calls of the check.
constexpr int kRepairCalls = 34;
// A good graph that reloads with this many nodes or fewer is not counted as saved.
constexpr size_t kMinimumSavedNodes = 5;

// The test reads these options back as 0x48 from a consistent graph and 0x68 from a repaired one.
constexpr int32_t kOptionsGood = GraphOption::Compressed | GraphOption::Exten;
constexpr int32_t kOptionsRepaired = kOptionsGood | GraphOption::Repaired;

// Nodes are passed to removeUselessConnections by their number field, not their position; the size
// is read again on each step, so the loop follows the array as it stands at that moment.
void thinOut(Nodix& graph, int passes) {
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < graph.nodes.size(); ++i) {
      graph.removeUselessConnections(graph.nodes[i].number);
    }
  }
}

// Stops at the first checkNodes(true) call that succeeds, or after kRepairCalls calls. It reports
// nothing, so callers run checkNodes(false) afterwards to learn whether the graph became
// consistent.
void repairUntilConsistent(Nodix& graph) {
  for (int call = 0; call < kRepairCalls; ++call) {
    if (graph.checkNodes(true)) {
      return;
    }
  }
}

ExtenHeader extensionFor(const std::string& author) {
  ExtenHeader exten;
  // At most sizeof(exten.author) bytes are copied, so a longer author is cut to that length.
  std::memcpy(exten.author, author.data(), std::min(author.size(), sizeof(exten.author)));
  return exten;
}

bool saveConverted(Nodix& graph, const std::string& graphName, const char* outputDirectory,
                   int32_t options) {
  ExtenHeader exten = extensionFor(graph.author);
  return saveGraphFile(graph, outputDirectory, graphName.c_str(), options, &exten);
}

// The thinning removes links in both directions and can leave a node cut off;
// a graph that was consistent as read is then saved as read instead.
void thinConsistentGraph(Nodix& graph, const std::string& graphName) {
  // Taken before thinning so the unthinned nodes can be put back if thinning breaks consistency.
  std::vector<Node> asRead = graph.nodes;
  thinOut(graph, kThinningPassesGood);
  // Only the check decides; a graph that stays consistent keeps its thinned links.
  if (graph.checkNodes(false)) {
    return;
  }
  Logger::instance().message(kLevelError,
                             "Removing useless connections made %s inconsistent; "
                             "keeping all of its connections.",
                             graphName.c_str());
  graph.nodes = std::move(asRead);
}

void finishConsistentGraph(Nodix& graph, const std::string& graphName,
                           const char* outputDirectory) {
  const char* name = graphName.c_str();
  // Counted before saving, so a graph that then fails to save appears in both good and
  // unsavedGood.
  ++graph.good;
  graph.print("%s: Nodes OK.", name);
  if (graph.flag("remove_useless")) {
    graph.print("%s: Clearing useless connections.\n", name);
    thinConsistentGraph(graph, graphName);
  }
  if (!saveConverted(graph, graphName, outputDirectory, kOptionsGood)) {
    ++graph.unsavedGood;
    graph.print("%s: Unable to save file.", name);
    return;
  }
  // The saved file is read back and checked. A 5-node ring is written to disk but counts as
  // unsavedGood, since 5 is not above kMinimumSavedNodes; 6 nodes count as saved.
  if (loadAndCheckGraph(graph, false, name, outputDirectory) &&
      graph.nodes.size() > kMinimumSavedNodes) {
    ++graph.saved;
    graph.print("%s: File saved.", name);
  } else {
    ++graph.unsavedGood;
    graph.print("%s: Unable to save file.", name);
  }
}

void repairAndFinish(Nodix& graph, const std::string& graphName, const char* outputDirectory) {
  const char* name = graphName.c_str();
  ++graph.bad;
  graph.print("%s: Pathmatrix error, trying to fix.", name);
  repairUntilConsistent(graph);
  // Unlike the consistent path, this thinning ignores the remove_useless flag, and the second
  // repair loop then works on the thinned nodes.
  thinOut(graph, kThinningPassesRepaired);
  repairUntilConsistent(graph);
  // Only this final check chooses between fixed and unsaved.
  if (!graph.checkNodes(false)) {
    ++graph.unsaved;
    graph.print("%s: Broken PWF, unable to fix.", name);
    return;
  }
  ++graph.fixed;
  graph.print("%s: Pathmatrix fixed.", name);
  if (!saveConverted(graph, graphName, outputDirectory, kOptionsRepaired)) {
    ++graph.unsaved;
    graph.print("%s: Unable to save file.", name);
    return;
  }
  // There is no minimum node count here. The printed count is graph.nodes.size() after the reload,
  // so a 4-node file whose isolated node the repair drops reports 3 nodes.
  if (loadAndCheckGraph(graph, false, name, outputDirectory)) {
    ++graph.saved;
    graph.print("%s: File saved (%d nodes).", name, static_cast<int>(graph.nodes.size()));
  } else {
    ++graph.unsaved;
    graph.print("%s: Failed to saved file.", name);
  }
}

}  // namespace

// In "dir/.pwf" the separator is at 3, so the file name starts at 4 and the dot at 4 counts,
// giving "dir/.graph". In "../mappwf" the last dot is at 1, before the file name, so ".graph" is
// appended.
std::string graphNameForPwf(const std::string& pwfPath) {
  size_t separator = pwfPath.find_last_of(kPathSeparators);
  size_t fileNameStart = separator == std::string::npos ? 0 : separator + 1;
  size_t dot = pwfPath.rfind('.');
  // A dot in a directory ("../mappwf") is no extension, nor is a leading dot.
  bool hasExtension = dot != std::string::npos && dot > 0 && dot >= fileNameStart;
  return (hasExtension ? pwfPath.substr(0, dot) : pwfPath) + ".graph";
}

// Matches are case-sensitive and don't overlap. In "ggraphraph" the match at 1 is replaced, the
// search resumes at 6 and finds nothing, and "raph" is appended, giving "gpwfraph".
std::string pwfNameForGraph(const std::string& graphPath) {
  static const std::string kFrom = "graph";
  static const std::string kTo = "pwf";
  std::string result;
  size_t from = 0;
  for (size_t found = graphPath.find(kFrom); found != std::string::npos;
       found = graphPath.find(kFrom, from)) {
    result.append(graphPath, from, found - from).append(kTo);
    from = found + kFrom.size();
  }
  return result.append(graphPath, from, std::string::npos);
}

void convertPwfToGraph(Nodix& graph, const char* pwfPath, const char* outputDirectory) {
  // A file that does not open returns before any counter moves, so processed counts only files
  // that open.
  if (!opensForReading(pwfPath)) {
    return;
  }
  graph.nodes.clear();
  graph.checkPasses = 0;
  const std::string graphName = graphNameForPwf(pwfPath);
  const char* name = graphName.c_str();
  ++graph.processed;

  // A load that succeeds with no nodes, as a zero or negative count does, is also reported as bad
  // magic.
  if (loadPwf(graph, pwfPath) != PwfResult::Ok || graph.nodes.empty()) {
    ++graph.formatErrors;
    graph.print("%s: Bad magic. Skipping.", name);
    return;
  }
  ++graph.opened;
  graph.print("%s: Starting convert...", name);

  if (graph.checkNodes(false)) {
    finishConsistentGraph(graph, graphName, outputDirectory);
  } else {
    repairAndFinish(graph, graphName, outputDirectory);
  }
}

// Every path returns false; success or failure shows only in the printed line.
bool convertGraphToPwf(Nodix& graph, const char* graphPath, const char* outputDirectory) {
  graph.nodes.clear();
  char extension[64] = {};
  if (!loadGraphFile(graph, ".", graphPath, "Graph", extension)) {
    graph.print("%s: Cant load graph. Skipping.", graphPath);
    return false;
  }
  // The author runs up to the first zero byte, or all 64 bytes when there is none. The test shows
  // that a graph without an extension header gives an empty author.
  graph.author.assign(extension, std::find(extension, extension + sizeof(extension), '\0'));

  const std::string pwfName = pwfNameForGraph(graphPath);
  // Too-large graphs are refused before anything is written; the test has 1025 nodes refused
  // against a maximum of 1024.
  if (graph.nodes.size() > static_cast<size_t>(kMaxPwfNodes)) {
    graph.print("%s: Cant convert. Nodes count = %d (%d max).\n", graphPath,
                static_cast<int>(graph.nodes.size()), kMaxPwfNodes);
    return false;
  }
  if (savePwf(graph, pwfName.c_str(), outputDirectory)) {
    graph.print("%s: saved as %s.", graphPath, pwfName.c_str());
  } else {
    graph.print("%s: Unable to write %s/%s.", graphPath, outputDirectory, pwfName.c_str());
  }
  return false;
}
