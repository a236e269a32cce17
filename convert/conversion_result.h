// What the conversion of one file did, for the caller to show and count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
  // Why the conversion failed; empty when it did not.
  std::string failureReason;
  // Why the JSON companion or the picture of a saved graph could not be
  // written; empty when it was written or not asked for. The outcome still
  // names what became of the graph itself; the caller decides what a missing
  // companion or picture makes of the file. Either way no companion or
  // picture of an earlier run is left beside the new graph.
  std::string companionFailure;
  std::string pictureFailure;
  // The system's reason when the failure was a file that could not be
  // opened, created, written or replaced ("Permission denied"); else empty.
  std::string systemReason;
};
