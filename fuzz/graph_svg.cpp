// Draws arbitrary node records, with links and removed links pointing
// anywhere and any float values, as an SVG picture. The picture must always
// come out whole.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "draw/graph_svg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t count = std::min<size_t>(size / sizeof(Node), kMaxNodes);
  std::vector<Node> nodes(count);
  if (count != 0) std::memcpy(nodes.data(), data, count * sizeof(Node));

  // The bytes after the records, if any, make up the conversion's changes.
  SvgOverlay overlay;
  size_t at = count * sizeof(Node);
  for (; at + 2 * sizeof(int16_t) <= size && overlay.removedLinks.size() < 64; at += 4) {
    int16_t ends[2];
    std::memcpy(ends, data + at, sizeof(ends));
    overlay.removedLinks.push_back({ends[0], ends[1]});
    if (ends[0] == ends[1] && count != 0) {
      overlay.deletedNodes.push_back({ends[0], nodes[static_cast<size_t>(ends[0]) % count].start});
    }
  }

  std::string text;
  const bool written = writeGraphSvg(nodes, size % 2 == 0 ? &overlay : nullptr,
                                     [&text](const char* piece, size_t length) {
                                       text.append(piece, length);
                                       return true;
                                     });
  if (!written || text.size() < 7 || text.compare(text.size() - 7, 7, "</svg>\n") != 0) {
    __builtin_trap();
  }
  return 0;
}
