#include "draw/svg_nodes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "draw/node_reach.h"

namespace {

// A ring around a node with a link to a node that does not exist.
constexpr double kRingGap = 2.5;

// The kind letter of a node's fill: the first flag of camp, crouch and
// keep-pair that it carries.
char kindLetter(int32_t flags) {
  if (flags & NodeFlag::Camp) return 'p';
  if (flags & NodeFlag::Crouch) return 'c';
  if (flags & NodeFlag::KeepPair) return 'k';
  return 'n';
}

bool linkIsUsed(const Link& link) { return link.index != kInvalidIndex; }

// A fill class as two characters, the second one a blank for "x".
struct FillClass {
  char text[2];
  bool operator!=(const FillClass& other) const {
    return text[0] != other.text[0] || text[1] != other.text[1];
  }
  std::string_view name() const { return {text, static_cast<size_t>(text[1] == ' ' ? 1 : 2)}; }
};

class NodeDiscs {
 public:
  NodeDiscs(SvgText& out, const SvgNodeLook& look) : out_(out), look_(look) {}

  // Big discs first, so that they never hide the small ones; nodes of one
  // size and look share a group that names their class once.
  void write(const SvgLayer& layer) {
    std::vector<size_t> order;
    std::vector<FillClass> fills(look_.nodes.size());
    for (size_t i = 0; i < look_.nodes.size(); ++i) {
      if (!look_.shapes[i].drawn || !layer.holds(static_cast<int32_t>(i))) continue;
      order.push_back(i);
      fills[i] = fillClass(i);
    }
    const std::vector<SvgNodeShape>& shapes = look_.shapes;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      if (shapes[a].radius != shapes[b].radius) return shapes[a].radius > shapes[b].radius;
      return std::string_view(fills[a].text, 2) < std::string_view(fills[b].text, 2);
    });
    for (size_t k = 0; k < order.size(); ++k) {
      const size_t i = order[k];
      if (k == 0 || fills[i] != fills[order[k - 1]]) {
        if (k != 0) out_ << "</g>\n";
        out_ << "<g class=\"" << fills[i].name() << "\">\n";
      }
      writeNode(i);
    }
    if (!order.empty()) out_ << "</g>\n";
  }

 private:
  FillClass fillClass(size_t i) const {
    if (look_.cutOff[i]) return {{'x', ' '}};
    const Node& node = look_.nodes[i];
    return {{kindLetter(node.flags), static_cast<char>('0' + look_.view.heightLevel(node.origin.z))}};
  }

  void writeNode(size_t i) {
    const SvgNodeShape& shape = look_.shapes[i];
    out_ << "<circle";
    writeCircleGeometry(out_, shape.centre, shape.radius);
    out_ << "><title>";
    writeTitle(i);
    out_ << "</title></circle>\n";
    if (hasBrokenLink(i)) {
      out_ << "<circle class=\"e\"";
      writeCircleGeometry(out_, shape.centre, shape.radius + kRingGap);
      out_ << "/>\n";
    }
  }

  bool hasBrokenLink(size_t i) const {
    const std::vector<Node>& nodes = look_.nodes;
    for (const Link& link : nodes[i].links) {
      if (linkIsUsed(link) && !linksToOtherNode(link, static_cast<int32_t>(i), nodes.size())) {
        return true;
      }
    }
    return false;
  }

  // What a browser shows on hover: "#12 x 100 y -51 z 36, flags 0x24 crouch
  // keep-pair, links 3 5 7", with the links that lead nowhere named. Whole
  // units are close enough to find the spot in the level; they, and leaving
  // out the radius that the disc shows, keep the picture of 2048 nodes
  // under 400 KB.
  void writeTitle(size_t i) {
    const Node& node = look_.nodes[i];
    out_ << '#' << static_cast<int64_t>(i) << " x ";
    out_.units(node.origin.x);
    out_ << " y ";
    out_.units(node.origin.y);
    out_ << " z ";
    out_.units(node.origin.z);
    out_ << ", flags ";
    if (node.flags == 0) {
      out_ << '0';
    } else {
      out_ << "0x";
      out_.hex(static_cast<uint32_t>(node.flags));
    }
    if (node.flags & NodeFlag::Crouch) out_ << " crouch";
    if (node.flags & NodeFlag::Camp) out_ << " camp";
    if (node.flags & NodeFlag::KeepPair) out_ << " keep-pair";
    out_ << ", links";
    writeLinks(i);
    if (look_.cutOff[i]) out_ << ", cut off";
  }

  void writeLinks(size_t i) {
    const Node& node = look_.nodes[i];
    bool any = false;
    for (const Link& link : node.links) {
      if (!linkIsUsed(link)) continue;
      any = true;
      out_ << ' ' << static_cast<int32_t>(link.index);
      if (link.index == static_cast<int32_t>(i)) {
        out_ << " (itself)";
      } else if (!linksToOtherNode(link, static_cast<int32_t>(i), look_.nodes.size())) {
        out_ << " (missing)";
      }
    }
    if (!any) out_ << " none";
  }

  SvgText& out_;
  const SvgNodeLook& look_;
};

}  // namespace

void writeSvgNodes(SvgText& out, const SvgNodeLook& look, const SvgLayer& layer) {
  NodeDiscs(out, look).write(layer);
}

void writeCircleGeometry(SvgText& out, const SvgPoint& centre, double radius) {
  // Whole pixels, as the links that end in the centres; a fraction of a
  // pixel would add a tenth to the size of a big picture.
  out << " cx=\"" << static_cast<int64_t>(std::llround(centre.x)) << "\" cy=\""
      << static_cast<int64_t>(std::llround(centre.y)) << "\" r=\""
      << static_cast<int64_t>(std::llround(radius)) << '"';
}
