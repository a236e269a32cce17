#include "draw/graph_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <string_view>

#include "draw/node_reach.h"
#include "draw/svg_legend.h"
#include "draw/svg_links.h"
#include "draw/svg_style.h"
#include "draw/svg_view.h"

namespace {

// The arrowhead of a one-way link; its tip is the end of the line.
constexpr std::string_view kArrowhead =
    "<defs><marker id=\"h\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"9\" "
    "markerHeight=\"9\" markerUnits=\"userSpaceOnUse\" orient=\"auto\">"
    "<path d=\"M0 0L10 5L0 10z\"/></marker></defs>\n";

// How far a camp node's view ticks reach out of its circle.
constexpr double kTickLength = 8.0;
// A ring around a node with a link to a node that does not exist.
constexpr double kRingGap = 2.5;
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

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

class GraphPicture {
 public:
  GraphPicture(const std::vector<Node>& nodes, const SvgOverlay* overlay, SvgText& out)
      : nodes_(nodes), overlay_(overlay), out_(out), cutOff_(cutOffNodes(nodes)) {
    layOut();
  }

  void write() {
    writeHead();
    writeSvgLinks(out_, nodes_, shapes_);
    if (overlay_ != nullptr) writeRemovedLinks(out_, overlay_->removedLinks, shapes_);
    writeNodes();
    writeCampTicks();
    if (overlay_ != nullptr) writeDeletedNodes();
    writeSvgLegend(out_, view_, overlay_ != nullptr);
    out_ << "</svg>\n";
  }

 private:
  void layOut() {
    for (const Node& node : nodes_) {
      if (SvgView::drawable(node.origin)) view_.include(node.origin, node.radius);
    }
    if (overlay_ != nullptr) {
      for (const DeletedNode& deleted : overlay_->deletedNodes) {
        if (SvgView::drawable(deleted.origin)) view_.include(deleted.origin, 0.0f);
      }
    }
    view_.fit();
    shapes_.resize(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
      const Node& node = nodes_[i];
      if (!SvgView::drawable(node.origin)) continue;
      shapes_[i] = {true, view_.at(node.origin), view_.radius(node.radius)};
    }
  }

  void writeHead() {
    out_ << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << view_.width()
         << "\" height=\"" << view_.height() << "\" viewBox=\"0 0 " << view_.width() << ' '
         << view_.height() << "\">\n<title>navigation graph of "
         << static_cast<int64_t>(nodes_.size()) << " nodes</title>\n"
         << kSvgStyle << kArrowhead << "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  }

  FillClass fillClass(size_t i) const {
    if (cutOff_[i]) return {{'x', ' '}};
    const Node& node = nodes_[i];
    return {{kindLetter(node.flags), static_cast<char>('0' + view_.heightLevel(node.origin.z))}};
  }

  // Big circles first, so that they never hide the small ones; nodes of one
  // size and look share a group that names their class once.
  void writeNodes() {
    std::vector<size_t> order;
    std::vector<FillClass> fills(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
      if (!shapes_[i].drawn) continue;
      order.push_back(i);
      fills[i] = fillClass(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      if (shapes_[a].radius != shapes_[b].radius) return shapes_[a].radius > shapes_[b].radius;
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

  void writeNode(size_t i) {
    const SvgNodeShape& shape = shapes_[i];
    out_ << "<circle";
    writeCircleGeometry(shape.centre, shape.radius);
    out_ << "><title>";
    writeTitle(i);
    out_ << "</title></circle>\n";
    if (hasBrokenLink(i)) {
      out_ << "<circle class=\"e\"";
      writeCircleGeometry(shape.centre, shape.radius + kRingGap);
      out_ << "/>\n";
    }
  }

  void writeCircleGeometry(const SvgPoint& centre, double radius) {
    out_ << " cx=\"";
    out_.tenths(centre.x);
    out_ << "\" cy=\"";
    out_.tenths(centre.y);
    out_ << "\" r=\"";
    out_.tenths(radius);
    out_ << '"';
  }

  bool hasBrokenLink(size_t i) const {
    for (const Link& link : nodes_[i].links) {
      if (linkIsUsed(link) && !linksToOtherNode(link, static_cast<int32_t>(i), nodes_.size())) {
        return true;
      }
    }
    return false;
  }

  // What a browser shows on hover: "#12 flags 0x24 crouch keep-pair,
  // radius 48, links 3 5 7", with the links that lead nowhere named.
  void writeTitle(size_t i) {
    const Node& node = nodes_[i];
    out_ << '#' << static_cast<int64_t>(i) << " flags ";
    if (node.flags == 0) {
      out_ << '0';
    } else {
      out_ << "0x";
      out_.hex(static_cast<uint32_t>(node.flags));
    }
    if (node.flags & NodeFlag::Crouch) out_ << " crouch";
    if (node.flags & NodeFlag::Camp) out_ << " camp";
    if (node.flags & NodeFlag::KeepPair) out_ << " keep-pair";
    char radius[32];
    auto result = std::to_chars(radius, radius + sizeof(radius), node.radius);
    out_ << ", radius " << std::string_view(radius, static_cast<size_t>(result.ptr - radius))
         << ", links";
    bool any = false;
    for (const Link& link : node.links) {
      if (!linkIsUsed(link)) continue;
      any = true;
      out_ << ' ' << static_cast<int32_t>(link.index);
      if (link.index == static_cast<int32_t>(i)) {
        out_ << " (itself)";
      } else if (!linksToOtherNode(link, static_cast<int32_t>(i), nodes_.size())) {
        out_ << " (missing)";
      }
    }
    if (!any) out_ << " none";
    if (cutOff_[i]) out_ << ", cut off";
  }

  void writeCampTicks() {
    SvgPath ticks(out_, "t");
    for (size_t i = 0; i < nodes_.size(); ++i) {
      const Node& node = nodes_[i];
      if (!shapes_[i].drawn || !(node.flags & NodeFlag::Camp)) continue;
      // The second component of each camp angle is the yaw, counted from
      // the x axis towards y.
      tick(ticks, shapes_[i], node.start.y);
      tick(ticks, shapes_[i], node.end.y);
    }
  }

  void tick(SvgPath& path, const SvgNodeShape& shape, float yawDegrees) {
    if (!std::isfinite(yawDegrees)) return;
    const double yaw = static_cast<double>(yawDegrees) * kDegreesToRadians;
    const double ux = std::cos(yaw), uy = -std::sin(yaw);
    const SvgPoint& c = shape.centre;
    const double outer = shape.radius + kTickLength;
    path.line(c.x + ux * shape.radius, c.y + uy * shape.radius, c.x + ux * outer, c.y + uy * outer);
  }

  void writeDeletedNodes() {
    bool opened = false;
    for (const DeletedNode& deleted : overlay_->deletedNodes) {
      if (!SvgView::drawable(deleted.origin)) continue;
      if (!opened) out_ << "<g class=\"d\">\n";
      opened = true;
      out_ << "<path d=\"";
      writeCrossPath(out_, view_.at(deleted.origin));
      out_ << "\"><title>deleted node " << deleted.index << "</title></path>\n";
    }
    if (opened) out_ << "</g>\n";
  }

  const std::vector<Node>& nodes_;
  const SvgOverlay* overlay_;
  SvgText& out_;
  const std::vector<bool> cutOff_;
  SvgView view_;
  std::vector<SvgNodeShape> shapes_;
};

}  // namespace

bool writeGraphSvg(const std::vector<Node>& nodes, const SvgOverlay* overlay,
                   const TextSink& sink) {
  SvgText out(sink);
  GraphPicture(nodes, overlay, out).write();
  return out.flush();
}

bool writeGraphSvg(const std::vector<Node>& nodes, const SvgOverlay* overlay, std::FILE* file) {
  return writeGraphSvg(nodes, overlay, [file](const char* data, size_t size) {
    return std::fwrite(data, 1, size, file) == size;
  });
}
