/*
 * Lays count nodes out row by row on a near-square grid 96 units apart, shifts each by a jitter
 * taken from its index and fileIndex, links right, down and on alternate cells down-right, then
 * decorates every node.
 */
#include "examples/generate/grid_maps.h"

#include "examples/generate/waypoint_bytes.h"

namespace mapgen {

namespace {

// Camp points a little ahead of every node, and a crouch spot here and there.
void decorate(std::vector<Node>& nodes) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    Node& node = nodes[i];
    // Radii cycle 32, 40, 48 by index, and the crouch flag lands on nodes 3, 10, 17 and so on.
    node.radius = 32.0f + static_cast<float>(i % 3) * 8.0f;
    node.start = Vec3{node.origin.x + 64.0f, node.origin.y + 16.0f, 0.0f};
    node.end = Vec3{node.origin.x - 16.0f, node.origin.y + 64.0f, 0.0f};
    if (i % 7 == 3) node.flags |= NodeFlag::Crouch;
  }
}

}  // namespace

std::vector<Node> jitteredGrid(int count, int fileIndex) {
  // The smallest width whose square holds count: a count of 10 gives 4 columns and 3 rows.
  int columns = 1;
  while (columns * columns < count) ++columns;
  std::vector<Node> nodes;
  for (int i = 0; i < count; ++i) {
    // The remainder runs 0 to 96, so the jitter stays between 0 and 24 units.
    float jitter = static_cast<float>((i * 7919 + fileIndex * 104729) % 97) * 0.25f;
    nodes.push_back(fixture::makeNode(i, (i % columns) * 96.0f + jitter,
                                      (i / columns) * 96.0f - jitter, (i % 5) * 4.0f));
  }
  for (int i = 0; i < count; ++i) {
    int column = i % columns;
    if (column + 1 < columns && i + 1 < count) fixture::addBoth(nodes, i, i + 1);
    if (i + columns < count) fixture::addBoth(nodes, i, i + columns);
    if ((i + fileIndex) % 2 == 0 && column + 1 < columns && i + columns + 1 < count) {
      fixture::addBoth(nodes, i, i + columns + 1);
    }
  }
  decorate(nodes);
  return nodes;
}

}  // namespace mapgen
