/*
 * Serialises the graph as one JSON object for the viewer's script, writing each piece straight
 * into SvgText instead of building a tree first. writeViewerData computes the floor split once and
 * feeds it both to the floors list and to each node's floor index, so the two agree. The edit
 * overlay, or null, comes between them. The title's strings go through pageJsonString, and every
 * float goes through writeNumber.
 */
#include "draw/viewer_data.h"

#include <charconv>
#include <cmath>

#include "core/json_escape.h"
#include "draw/floors.h"
#include "draw/node_reach.h"

namespace {

// The shortest text that reads back as the same float; JSON has no word for
// NaN or infinity, so those become null and the viewer leaves them out.
void writeNumber(SvgText& out, float value) {
  if (!std::isfinite(value)) {
    out << "null";
    return;
  }
  // 32 bytes exceed the longest shortest form of a float, so to_chars cannot run out of room and
  // result.ptr marks the end of the text.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof(text), value);
  out << std::string_view(text, static_cast<size_t>(result.ptr - text));
}

void writeVector(SvgText& out, const Vec3& v) {
  writeNumber(out, v.x);
  out << ',';
  writeNumber(out, v.y);
  out << ',';
  writeNumber(out, v.z);
}

void writeLinks(SvgText& out, const Node& node) {
  out << '[';
  bool first = true;
  for (const Link& link : node.links) {
    // Unused slots are skipped, so the array holds three numbers per used link: links to nodes 4
    // and 9 give [4,flags,distance,9,flags,distance].
    if (link.index == kInvalidIndex) continue;
    if (!first) out << ',';
    first = false;
    out << static_cast<int32_t>(link.index) << ',' << static_cast<int32_t>(link.flags) << ','
        << link.distance;
  }
  out << ']';
}

void writeNodes(SvgText& out, const std::vector<Node>& nodes, const FloorSplit& floors) {
  const std::vector<bool> cutOff = cutOffNodes(nodes);
  out << "\"nodes\":[";
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Node& node = nodes[i];
    if (i != 0) out << ",\n";
    out << '[';
    writeVector(out, node.origin);
    out << ',' << node.flags << ',';
    writeNumber(out, node.radius);
    out << ',' << node.number << ',';
    // A node without an entry in floorOfNode is written as floor 0 rather than read past the end.
    out << (i < floors.floorOfNode.size() ? floors.floorOfNode[i] : 0) << ','
        << (cutOff[i] ? '1' : '0') << ',';
    writeLinks(out, node);
    out << ",[";
    writeVector(out, node.start);
    out << ',';
    writeVector(out, node.end);
    out << "]]";
  }
  out << ']';
}

void writeFloors(SvgText& out, const FloorSplit& floors) {
  out << "\"floors\":[";
  for (size_t i = 0; i < floors.floors.size(); ++i) {
    if (i != 0) out << ',';
    out << '[';
    writeNumber(out, floors.floors[i].low);
    out << ',';
    writeNumber(out, floors.floors[i].high);
    out << ']';
  }
  out << ']';
}

void writeChanges(SvgText& out, const SvgOverlay* overlay) {
  out << "\"changes\":";
  if (overlay == nullptr) {
    out << "null";
    return;
  }
  out << "{\"removedLinks\":[";
  for (size_t i = 0; i < overlay->removedLinks.size(); ++i) {
    const RemovedLink& link = overlay->removedLinks[i];
    if (i != 0) out << ',';
    // Pairs are flattened: two removed links give [from,to,from,to] rather than nested arrays.
    out << link.from << ',' << link.to;
  }
  out << "],\"deletedNodes\":[";
  for (size_t i = 0; i < overlay->deletedNodes.size(); ++i) {
    const DeletedNode& deleted = overlay->deletedNodes[i];
    if (i != 0) out << ',';
    // The number the user knows: the one in the file as read, before the
    // repair renumbered the nodes behind each deletion.
    out << '[' << deleted.originalNumber << ',';
    writeVector(out, deleted.origin);
    out << ']';
  }
  out << "],\"repairedLinks\":[";
  for (size_t i = 0; i < overlay->repairedLinks.size(); ++i) {
    const RepairedLink& link = overlay->repairedLinks[i];
    if (i != 0) out << ',';
    // Flattened the same way, as from and target pairs.
    out << link.from << ',' << link.target;
  }
  out << "]}";
}

}  // namespace

std::string pageJsonString(std::string_view text) {
  const std::string escaped = escapeJsonText(text);
  std::string quoted = "\"";
  for (const char c : escaped) {
    // "</script" or "<!--" inside the data would end or bend the element.
    if (c == '<') {
      quoted += "\\u003c";
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

void writeViewerData(SvgText& out, const std::vector<Node>& nodes, const GraphPageTitle& title,
                     const SvgOverlay* overlay) {
  const FloorSplit floors = findFloors(nodes);
  out << "{\"file\":" << pageJsonString(title.fileName)
      << ",\"author\":" << pageJsonString(title.author) << ",\n";
  writeFloors(out, floors);
  out << ",\n";
  writeChanges(out, overlay);
  out << ",\n";
  writeNodes(out, nodes, floors);
  out << "}";
}
