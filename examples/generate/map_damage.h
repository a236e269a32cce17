// Breaks a generated map the ways waypoint files break in the wild: stale
// links to nodes that were deleted, node numbers that no longer match their
// place, nodes whose links run one way only, and nodes nobody links to.
// Every fault costs the repair one pass and none cuts the rest of the map
// apart, so whether a map is repairable follows from the number of faults.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/node.h"

namespace mapgen {

struct DamageCounts {
  int outOfRange = 0;    // a spare slot given the index of a node past the end
  int wrongNumbers = 0;  // a node numbered one past its position
  int halfLinks = 0;     // a node that lost its links out, or every link in
  int loneNodes = 0;     // a node that lost every link, in and out

  int total() const { return outOfRange + wrongNumbers + halfLinks + loneNodes; }
  // Nodes the repair has to delete.
  int nodesLost() const { return halfLinks + loneNodes; }
};

// The number of faults that breaks `sharePercent` percent of the used link
// slots of `nodes`, at least one for any share above zero.
int faultsForShare(const std::vector<Node>& nodes, double sharePercent);

// Spreads `faults` faults over the four kinds in turn and applies them.
DamageCounts damageMap(std::vector<Node>& nodes, int faults, uint64_t seed);

// Applies the faults asked for, as far as the map has room for them; the
// answer says what was applied.
DamageCounts damageMap(std::vector<Node>& nodes, const DamageCounts& wanted, uint64_t seed);

}  // namespace mapgen
