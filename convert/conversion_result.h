// What the conversion of one file did, for the caller to show and count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "repair/repair_session.h"

enum class ConversionOutcome {
  // PWF to graph.
  PwfNotOpened,          // the PWF file does not open for reading
  NotAPwfFile,           // it is no loadable PWF file, or holds no nodes
  GoodSaved,             // consistent as read; saved; reloaded with more than 5 nodes
  GoodNotConfirmed,      // consistent; saved; the reload failed or gave 5 nodes or fewer
  GoodSaveFailed,        // consistent; the save failed
  RepairedSaved,         // repaired; saved; reloaded
  RepairedSaveFailed,    // repaired; the save failed
  RepairedReloadFailed,  // repaired; saved; the reload failed
  RepairFailed,          // the repair did not make the graph consistent
  // Graph to PWF.
  GraphNotLoaded,        // the graph file does not load
  TooManyNodesForPwf,    // more nodes than a PWF file holds
  PwfSaved,              // the PWF file was written
  PwfWriteFailed,        // the PWF file could not be written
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
  // The system's reason when the failure was a file that could not be
  // opened, created, written or replaced ("Permission denied"); else empty.
  std::string systemReason;
};
