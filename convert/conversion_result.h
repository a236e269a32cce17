// What the conversion of one file did, for the caller to show and count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/status.h"
#include "repair/repair_session.h"

enum class ConversionOutcome {
  // PWF to graph.
  PwfNotOpened,          // input unreadable: nothing else happened
  NotAPwfFile,           // refused by the PWF loader, or empty
  GoodSaved,             // passed the check; written and read back, over 5 nodes
  GoodNotConfirmed,      // passed; written, but the read-back failed or had <= 5 nodes
  GoodSaveFailed,        // passed; writing failed
  RepairedSaved,         // mended; written and read back
  RepairedSaveFailed,    // mended; writing failed
  RepairedReloadFailed,  // mended; written, but the read-back failed
  RepairFailed,          // still inconsistent after the repair rounds
  // Graph to PWF.
  GraphNotLoaded,        // refused by the graph loader
  TooManyNodesForPwf,    // over kMaxPwfNodes
  PwfSaved,              // written
  PwfWriteFailed,        // writing failed
};

// The points of a PWF conversion that the user sees as they are reached.
enum class ConversionStep {
  Opened,             // the PWF file loaded with nodes
  FoundConsistent,    // the graph passed the check as read
  ThinningStarted,    // a consistent graph is being thinned
  RepairStarted,      // the graph failed the check and is being repaired
  Repaired,           // the repaired graph passes the check
};

struct ConversionResult {
  // The path as the caller gave it.
  std::string input;
  // The name of the file written, relative to outputDirectory: the graph name
  // of a PWF file, or the PWF name of a graph file. Set for every outcome.
  std::string output;
  std::string outputDirectory;
  ConversionOutcome outcome = ConversionOutcome::PwfNotOpened;
  // Nodes of the file as loaded, and of the file as written and read back
  // (0 when nothing was confirmed).
  int32_t nodesRead = 0;
  int32_t nodesSaved = 0;
  // What thinning and repair changed, by positions of the graph as saved.
  std::vector<RemovedLink> removedLinks;
  std::vector<DeletedNode> deletedNodes;
  // Why the conversion failed: what failed, and the system's reason when the
  // system refused a file or directory. Success when the conversion did not
  // fail.
  Status failure;
  // The same in one line (failure.describe()); empty when it did not fail.
  std::string failureReason;
  // Why a picture of a saved graph (the SVG or the viewer, the first that
  // failed) could not be written; success when every one asked for was
  // written. The outcome does not depend on it.
  Status picture;
  // Why the JSON companion of a saved graph could not be written, and the
  // words of `picture` as the log has them; empty when written or not asked
  // for. The outcome still names what became of the graph itself; the caller
  // decides what a missing companion or picture makes of the file. Either
  // way none from an earlier run is left beside the new graph.
  std::string companionFailure;
  std::string pictureFailure;
  // The same for the 3D model of a saved graph.
  Status model;
  std::string modelFailure;
  // The system's text for the file operation that failed ("Permission
  // denied"), as the console shows it; else empty. A file that could not be
  // made since its directory was missing says so here, while `failure` gives
  // the reason the directory is missing when that is known.
  std::string systemReason;
};
