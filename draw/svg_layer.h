// One floor's group inside a map panel: which nodes it draws, and which of
// the lines between nodes. A line between two floors is drawn by the floor
// of its first end when that floor is on the panel, else by the floor of its
// second end; on side-by-side panels such a line thus shows on both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SvgLayer {
  // Per node: its floor when that floor is on this panel, else -1.
  const std::vector<int>& floorOnPanel;
  int floor;

  bool holds(int32_t node) const { return floorAt(node) == floor; }

  bool owns(int32_t a, int32_t b) const {
    const int first = floorAt(a);
    return (first >= 0 ? first : floorAt(b)) == floor;
  }

 private:
  int floorAt(int32_t node) const {
    if (node < 0 || static_cast<size_t>(node) >= floorOnPanel.size()) return -1;
    return floorOnPanel[static_cast<size_t>(node)];
  }
};
