#include "draw/graph_gltf.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "draw/link_pairs.h"

namespace {

// The colours of the SVG pictures' middle shades, made linear as glTF wants
// its colours, so that both pictures of a graph speak the same language.
constexpr GltfColour kPlainColour{0.144f, 0.328f, 0.604f};
constexpr GltfColour kCrouchColour{0.159f, 0.521f, 0.171f};
constexpr GltfColour kCampColour{0.418f, 0.238f, 0.672f};
constexpr GltfColour kKeepPairColour{0.708f, 0.386f, 0.023f};
constexpr GltfColour kLinkColour{0.107f, 0.133f, 0.162f};
constexpr GltfColour kOneWayColour{0.014f, 0.114f, 0.521f};
constexpr GltfColour kRemovedColour{0.672f, 0.033f, 0.231f};
constexpr GltfColour kDeletedColour{0.745f, 0.014f, 0.011f};

// A deleted node's cross reaches past the solid of a node that now stands
// in its place, so that both show.
constexpr float kDeletedReach = kGltfNodeReach * 1.5f;

struct NodeKind {
  const char* part;
  GltfColour colour;
  int32_t flag;  // 0: the nodes that carry none of the others
};

// A node with several of these flags is drawn as the first one, as in the
// SVG pictures.
const std::array<NodeKind, 4> kNodeKinds{{
    {"camp nodes", kCampColour, NodeFlag::Camp},
    {"crouch nodes", kCrouchColour, NodeFlag::Crouch},
    {"keep-pair nodes", kKeepPairColour, NodeFlag::KeepPair},
    {"nodes", kPlainColour, 0},
}};

size_t kindOf(const Node& node) {
  for (size_t kind = 0; kind + 1 < kNodeKinds.size(); ++kind) {
    if (node.flags & kNodeKinds[kind].flag) return kind;
  }
  return kNodeKinds.size() - 1;
}

bool isFinite(const Vec3& point) {
  return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// The six tips of an octahedron around `centre`: +x, -x, +y, -y, +z, -z in
// glTF's axes. `points` takes them in this order.
void addTips(std::vector<GltfPoint>& points, const GltfPoint& centre, float reach) {
  points.push_back({centre.x + reach, centre.y, centre.z});
  points.push_back({centre.x - reach, centre.y, centre.z});
  points.push_back({centre.x, centre.y + reach, centre.z});
  points.push_back({centre.x, centre.y - reach, centre.z});
  points.push_back({centre.x, centre.y, centre.z + reach});
  points.push_back({centre.x, centre.y, centre.z - reach});
}

// The eight faces of the octahedron whose tips start at `first`, one for
// each octant. glTF takes the side where the corners turn counter-clockwise
// as the front, so the order flips in the octants where an odd number of
// axes point the negative way.
void addOctahedronFaces(std::vector<uint32_t>& indices, uint32_t first) {
  for (uint32_t octant = 0; octant < 8; ++octant) {
    const uint32_t x = first + (octant & 1);
    const uint32_t y = first + 2 + ((octant >> 1) & 1);
    const uint32_t z = first + 4 + ((octant >> 2) & 1);
    const bool flipped = ((octant & 1) ^ ((octant >> 1) & 1) ^ ((octant >> 2) & 1)) != 0;
    indices.push_back(x);
    indices.push_back(flipped ? z : y);
    indices.push_back(flipped ? y : z);
  }
}

// The positions go into the buffer before the indices, the order a reader
// of the buffer expects.
void addPart(GltfModel& model, const char* name, GltfColour colour,
             const std::vector<GltfPoint>& points, const std::vector<uint32_t>& indices,
             GltfMode mode) {
  const int positions = model.addPositions(points);
  model.addPart(name, positions, model.addIndices(indices), mode, colour);
}

// The three lines that join opposite tips, a cross through the centre.
void addCrossLines(std::vector<uint32_t>& indices, uint32_t first) {
  for (uint32_t tip = 0; tip < 6; ++tip) indices.push_back(first + tip);
}

// How the tips around each centre of a part are joined: `mode` and what
// `join` adds for the tips that start at a given point.
struct TipShape {
  float reach;
  GltfMode mode;
  void (*join)(std::vector<uint32_t>& indices, uint32_t first);
};

const TipShape kSolid{kGltfNodeReach, GltfMode::Triangles, addOctahedronFaces};
const TipShape kCross{kDeletedReach, GltfMode::Lines, addCrossLines};

// A part with one shape around each centre.
void addShapes(GltfModel& model, const char* name, GltfColour colour, const TipShape& shape,
               const std::vector<GltfPoint>& centres) {
  if (centres.empty()) return;
  std::vector<GltfPoint> points;
  std::vector<uint32_t> indices;
  for (const GltfPoint& centre : centres) {
    shape.join(indices, static_cast<uint32_t>(points.size()));
    addTips(points, centre, shape.reach);
  }
  addPart(model, name, colour, points, indices, shape.mode);
}

// The nodes that are drawn, and where each one's centre lies among the
// centres the lines run between.
struct ShownNodes {
  std::vector<bool> shown;
  std::vector<uint32_t> centreOf;  // one entry per node; meaningful where shown
  std::vector<GltfPoint> centres;
};

ShownNodes shownNodes(const std::vector<Node>& nodes) {
  ShownNodes result;
  result.shown.resize(nodes.size());
  result.centreOf.resize(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    result.shown[i] = isFinite(nodes[i].origin);
    if (!result.shown[i]) continue;
    result.centreOf[i] = static_cast<uint32_t>(result.centres.size());
    result.centres.push_back(gltfPointOf(nodes[i].origin));
  }
  return result;
}

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// A part of lines between node centres, added to the lines' shared
// positions, which are only added once a part needs them.
class LineParts {
 public:
  LineParts(GltfModel& model, const ShownNodes& nodes) : model_(model), nodes_(nodes) {}

  void add(const char* name, GltfColour colour, const Pairs& pairs) {
    if (pairs.empty()) return;
    std::vector<uint32_t> indices;
    for (const auto& [from, to] : pairs) {
      indices.push_back(nodes_.centreOf[static_cast<size_t>(from)]);
      indices.push_back(nodes_.centreOf[static_cast<size_t>(to)]);
    }
    if (positions_ < 0) positions_ = model_.addPositions(nodes_.centres);
    model_.addPart(name, positions_, model_.addIndices(indices), GltfMode::Lines, colour);
  }

 private:
  GltfModel& model_;
  const ShownNodes& nodes_;
  int positions_ = -1;
};

// The removed links whose two ends are different nodes that are shown.
Pairs shownRemovedLinks(const std::vector<RemovedLink>& links, const std::vector<bool>& shown) {
  Pairs pairs;
  for (const RemovedLink& link : links) {
    const bool inside = link.from >= 0 && static_cast<size_t>(link.from) < shown.size() &&
                        link.to >= 0 && static_cast<size_t>(link.to) < shown.size();
    if (!inside || link.from == link.to) continue;
    if (shown[static_cast<size_t>(link.from)] && shown[static_cast<size_t>(link.to)]) {
      pairs.emplace_back(link.from, link.to);
    }
  }
  return pairs;
}

}  // namespace

// Subtracting from zero rather than negating keeps a y of 0 from becoming
// -0, which would read "-0" in the bounds.
GltfPoint gltfPointOf(const Vec3& game) { return {game.x, game.z, 0.0f - game.y}; }

GltfModel graphGltfModel(const std::vector<Node>& nodes, const SvgOverlay* overlay) {
  GltfModel model;
  const ShownNodes shown = shownNodes(nodes);
  std::array<std::vector<GltfPoint>, kNodeKinds.size()> centresOfKind;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (shown.shown[i]) centresOfKind[kindOf(nodes[i])].push_back(shown.centres[shown.centreOf[i]]);
  }
  for (size_t kind = 0; kind < kNodeKinds.size(); ++kind) {
    addShapes(model, kNodeKinds[kind].part, kNodeKinds[kind].colour, kSolid, centresOfKind[kind]);
  }

  const LinkPairs links = linkPairs(nodes, shown.shown);
  LineParts lines(model, shown);
  lines.add("links", kLinkColour, links.twoWay);
  lines.add("one-way links", kOneWayColour, links.oneWay);
  if (overlay == nullptr) return model;

  lines.add("removed links", kRemovedColour, shownRemovedLinks(overlay->removedLinks, shown.shown));
  std::vector<GltfPoint> deleted;
  for (const DeletedNode& node : overlay->deletedNodes) {
    if (isFinite(node.origin)) deleted.push_back(gltfPointOf(node.origin));
  }
  addShapes(model, "deleted nodes", kDeletedColour, kCross, deleted);
  return model;
}
