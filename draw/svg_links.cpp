#include "draw/svg_links.h"

#include <cmath>
#include <utility>

#include "draw/link_pairs.h"

namespace {

const SvgNodeShape* shapeOf(const std::vector<SvgNodeShape>& shapes, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= shapes.size()) return nullptr;
  const SvgNodeShape& shape = shapes[static_cast<size_t>(index)];
  return shape.drawn ? &shape : nullptr;
}

// The links of the drawn nodes that this layer owns, split by direction.
LinkPairs collectLinks(const std::vector<Node>& nodes, const std::vector<SvgNodeShape>& shapes,
                       const SvgLayer& layer) {
  std::vector<bool> drawn(shapes.size());
  for (size_t i = 0; i < shapes.size(); ++i) drawn[i] = shapes[i].drawn;
  const LinkPairs all = linkPairs(nodes, drawn);
  LinkPairs owned;
  for (const auto& [from, to] : all.twoWay) {
    if (layer.owns(from, to)) owned.twoWay.emplace_back(from, to);
  }
  for (const auto& [from, to] : all.oneWay) {
    if (layer.owns(from, to)) owned.oneWay.emplace_back(from, to);
  }
  return owned;
}

// Walks the two-way links as trails: from a node, along a link not yet drawn
// to its other end, and on from there. Consecutive lines of a trail share
// their end points, which the path data then names only once.
void writeTrails(SvgText& out, const std::vector<std::pair<int32_t, int32_t>>& edges,
                 const std::vector<SvgNodeShape>& shapes) {
  std::vector<std::vector<size_t>> touching(shapes.size());
  for (size_t e = 0; e < edges.size(); ++e) {
    touching[static_cast<size_t>(edges[e].first)].push_back(e);
    touching[static_cast<size_t>(edges[e].second)].push_back(e);
  }
  std::vector<bool> drawn(edges.size(), false);
  std::vector<size_t> nextUnchecked(shapes.size(), 0);
  SvgPath path(out, "l", SvgPath::Precision::WholePixel);
  for (size_t start = 0; start < shapes.size(); ++start) {
    size_t at = start;
    for (;;) {
      std::vector<size_t>& candidates = touching[at];
      size_t& k = nextUnchecked[at];
      while (k < candidates.size() && drawn[candidates[k]]) ++k;
      if (k == candidates.size()) break;
      const size_t e = candidates[k];
      drawn[e] = true;
      const size_t next = static_cast<size_t>(
          edges[e].first == static_cast<int32_t>(at) ? edges[e].second : edges[e].first);
      const SvgPoint& a = shapes[at].centre;
      const SvgPoint& b = shapes[next].centre;
      path.line(a.x, a.y, b.x, b.y);
      at = next;
    }
  }
}

// An arrow from the centre of `from` to the rim of `to`; into the centre when
// the circles leave no room for a gap.
void writeArrow(SvgText& out, const SvgNodeShape& from, const SvgNodeShape& to) {
  const double dx = to.centre.x - from.centre.x;
  const double dy = to.centre.y - from.centre.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  const double shorten = length > to.radius ? to.radius / length : 0.0;
  SvgPath path(out, "", SvgPath::Precision::WholePixel);
  path.line(from.centre.x, from.centre.y, to.centre.x - dx * shorten, to.centre.y - dy * shorten);
}

}  // namespace

void writeSvgLinks(SvgText& out, const std::vector<Node>& nodes,
                   const std::vector<SvgNodeShape>& shapes, const SvgLayer& layer) {
  const LinkPairs links = collectLinks(nodes, shapes, layer);
  writeTrails(out, links.twoWay, shapes);
  if (links.oneWay.empty()) return;
  out << "<g class=\"a\">\n";
  for (const auto& [from, to] : links.oneWay) {
    writeArrow(out, shapes[static_cast<size_t>(from)], shapes[static_cast<size_t>(to)]);
  }
  out << "</g>\n";
}

void writeRemovedLinks(SvgText& out, const std::vector<RemovedLink>& links,
                       const std::vector<SvgNodeShape>& shapes, const SvgLayer& layer) {
  SvgPath path(out, "r", SvgPath::Precision::WholePixel);
  for (const RemovedLink& link : links) {
    const SvgNodeShape* from = shapeOf(shapes, link.from);
    const SvgNodeShape* to = shapeOf(shapes, link.to);
    if (from == nullptr || to == nullptr || link.from == link.to) continue;
    if (!layer.owns(link.from, link.to)) continue;
    path.line(from->centre.x, from->centre.y, to->centre.x, to->centre.y);
  }
}
