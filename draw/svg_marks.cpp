#include "draw/svg_marks.h"

#include <cmath>

#include "draw/svg_nodes.h"

namespace {

// A camp spot's ring stands this far out of its disc, and is never smaller
// than kMinCampRing, so that camp spots show among 2048 nodes.
constexpr double kCampRingGap = 3.0;
constexpr double kMinCampRing = 6.0;
// How far a camp spot's view ticks reach out of its ring.
constexpr double kTickLength = 12.0;
constexpr double kCrossHalf = 6.0;
constexpr double kStubLength = 14.0;
constexpr double kStubBarHalf = 4.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesToRadians = kPi / 180.0;
// The stubs of one node fan out by this much, so that several stay apart.
constexpr double kStubSpread = kPi / 4.0;
constexpr double kFirstStubAngle = kPi / 8.0;

double campRing(const SvgNodeShape& shape) {
  return std::fmax(shape.radius + kCampRingGap, kMinCampRing);
}

void tick(SvgPath& path, const SvgNodeShape& shape, float yawDegrees) {
  if (!std::isfinite(yawDegrees)) return;
  const double yaw = static_cast<double>(yawDegrees) * kDegreesToRadians;
  // The picture's rows grow downwards.
  const double ux = std::cos(yaw), uy = -std::sin(yaw);
  const SvgPoint& c = shape.centre;
  const double inner = campRing(shape);
  const double outer = inner + kTickLength;
  path.line(c.x + ux * inner, c.y + uy * inner, c.x + ux * outer, c.y + uy * outer);
}

const SvgNodeShape* drawnShape(const std::vector<SvgNodeShape>& shapes, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= shapes.size()) return nullptr;
  const SvgNodeShape& shape = shapes[static_cast<size_t>(index)];
  return shape.drawn ? &shape : nullptr;
}

}  // namespace

void writeCampMarks(SvgText& out, const std::vector<Node>& nodes,
                    const std::vector<SvgNodeShape>& shapes, const SvgLayer& layer) {
  bool ringsOpen = false;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (!shapes[i].drawn || !(nodes[i].flags & NodeFlag::Camp)) continue;
    if (!layer.holds(static_cast<int32_t>(i))) continue;
    if (!ringsOpen) out << "<g class=\"v\">\n";
    ringsOpen = true;
    out << "<circle";
    writeCircleGeometry(out, shapes[i].centre, campRing(shapes[i]));
    out << "/>\n";
  }
  if (ringsOpen) out << "</g>\n";
  SvgPath ticks(out, "t");
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Node& node = nodes[i];
    if (!shapes[i].drawn || !(node.flags & NodeFlag::Camp)) continue;
    if (!layer.holds(static_cast<int32_t>(i))) continue;
    // The second component of each camp angle is the yaw, counted from the
    // x axis towards y.
    tick(ticks, shapes[i], node.start.y);
    tick(ticks, shapes[i], node.end.y);
  }
}

void writeRepairedLinks(SvgText& out, const std::vector<RepairedLink>& links,
                        const std::vector<SvgNodeShape>& shapes, const SvgLayer& layer) {
  std::vector<int> stubsOfNode(shapes.size(), 0);
  for (const RepairedLink& link : links) {
    const SvgNodeShape* shape = drawnShape(shapes, link.from);
    if (shape == nullptr || !layer.holds(link.from)) continue;
    int& earlier = stubsOfNode[static_cast<size_t>(link.from)];
    const double angle = kFirstStubAngle + kStubSpread * earlier++;
    const SvgPoint rim = {shape->centre.x + std::cos(angle) * shape->radius,
                          shape->centre.y + std::sin(angle) * shape->radius};
    out << "<path class=\"q\" d=\"";
    writeStubPath(out, rim, angle);
    out << "\"><title>link of #" << link.from;
    if (link.toItself) {
      out << " to itself cleared by repair</title></path>\n";
    } else {
      out << " to missing node " << link.target << " cleared by repair</title></path>\n";
    }
  }
}

void writeDeletedNodes(SvgText& out, const std::vector<const DeletedNode*>& deleted,
                       const SvgView& view) {
  bool opened = false;
  for (const DeletedNode* node : deleted) {
    if (!SvgView::drawable(node->origin)) continue;
    if (!opened) out << "<g class=\"d\">\n";
    opened = true;
    out << "<path d=\"";
    writeCrossPath(out, view.at(node->origin));
    out << "\"><title>deleted node " << node->originalNumber << " (number as read) x ";
    out.units(node->origin.x);
    out << " y ";
    out.units(node->origin.y);
    out << " z ";
    out.units(node->origin.z);
    out << "</title></path>\n";
  }
  if (opened) out << "</g>\n";
}

void writeCrossPath(SvgText& out, const SvgPoint& centre) {
  out << 'M';
  out.tenths(centre.x - kCrossHalf);
  out << ' ';
  out.tenths(centre.y - kCrossHalf);
  // Two strokes of twice kCrossHalf.
  out << "l12 12m0-12l-12 12";
}

void writeStubPath(SvgText& out, const SvgPoint& from, double angle) {
  const double ux = std::cos(angle), uy = std::sin(angle);
  out << 'M';
  out.tenths(from.x);
  out << ' ';
  out.tenths(from.y);
  out << 'l';
  out.tenths(ux * kStubLength);
  out << ' ';
  out.tenths(uy * kStubLength);
  // The bar across the end, from one side to the other.
  out << 'm';
  out.tenths(-uy * kStubBarHalf);
  out << ' ';
  out.tenths(ux * kStubBarHalf);
  out << 'l';
  out.tenths(2 * uy * kStubBarHalf);
  out << ' ';
  out.tenths(-2 * ux * kStubBarHalf);
}
