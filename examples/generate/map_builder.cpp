/*
 * Turns a floor plan into nodes: each room becomes a lattice of nodes, with obstacle cells left
 * out, linked to its grid neighbours, and each corridor becomes a chain of nodes along its bends
 * whose heights ramp or step between the two room levels. MapBuilder appends nodes so that a
 * node's number is its position, fills link slots first-free, and records each room's lattice in
 * roomNodes_ so that corridor doorways can find the nearest room node. attachDoorway reads
 * roomNodes_, so a corridor can only be added once the rooms it joins are built. Drops become
 * one-way links that carry a walking velocity.
 */
#include "examples/generate/map_builder.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace mapgen {

namespace {

// Walking speed given to the links that step off a ledge.
constexpr float kDropSpeed = 200.0f;

float distance(const Vec3& a, const Vec3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

// The corridor's nodes before they are added: where each stands, and how far
// along the path.
struct PathNode {
  Vec3 origin;
  float along = 0.0f;
};

std::vector<PathNode> pathNodes(const Corridor& corridor) {
  std::vector<PathNode> path;
  float along = 0.0f;
  // bends must hold at least one more point than hops has entries; z is dropped here and set later
  // by heightAlong.
  const Vec3& first = corridor.bends.front();
  path.push_back({{first.x, first.y, 0.0f}, 0.0f});
  for (size_t leg = 0; leg < corridor.hops.size(); ++leg) {
    const Vec3& a = corridor.bends[leg];
    const Vec3& b = corridor.bends[leg + 1];
    float length = corridor.legLength(leg);
    int hops = corridor.hops[leg];
    for (int hop = 1; hop <= hops; ++hop) {
      // Example: a 300-unit leg of 3 hops adds points at along + 100, 200 and 300; bend a is
      // already the previous leg's last point, so no point repeats.
      float t = static_cast<float>(hop) / static_cast<float>(hops);
      path.push_back({{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0.0f}, along + length * t});
    }
    along += length;
  }
  return path;
}

// Height along a path between two levels: level at both ends, the slope in
// the middle half (stairs, ramps), or a sheer step in the middle (drops).
float heightAlong(const Corridor& corridor, float along, float length, float from, float to) {
  // A drop stays at from up to and including the midpoint, then jumps to to.
  if (corridor.kind == Passage::Drop) return along <= length * 0.5f ? from : to;
  // Example: length 400, from 0, to 64: along 100 gives t 0 and height 0, along 200 gives 32, and
  // along 300 and beyond gives 64. The ends come back exactly equal to from and to, which
  // addLedgeBesideSlope relies on when it compares heights.
  float t = (along - length * 0.25f) / (length * 0.5f);
  if (t <= 0.0f) return from;
  if (t >= 1.0f) return to;
  return from + (to - from) * t;
}

class MapBuilder {
 public:
  explicit MapBuilder(const FloorPlan& plan) : plan_(plan) {}

  std::vector<Node> build() {
    for (size_t room = 0; room < plan_.rooms.size(); ++room) {
      addRoom(room);
      // Corridor room-1 is added right after room `room`, so the rooms it joins must already be in
      // roomNodes_.
      if (room > 0) addCorridor(plan_.corridors[room - 1]);
    }
    // Corridors left over once every room is built are added last; with no rooms the loop starts
    // at 0.
    for (size_t i = plan_.rooms.empty() ? 0 : plan_.rooms.size() - 1; i < plan_.corridors.size();
         ++i) {
      addCorridor(plan_.corridors[i]);
    }
    return nodes_;
  }

 private:
  int addNode(const Vec3& origin, int32_t flags, float radius) {
    Node node;
    // Number equals position in nodes_, which linkOneWay, roomNodes_ and the corridor loops use to
    // index nodes.
    node.number = static_cast<int32_t>(nodes_.size());
    node.flags = flags;
    node.origin = origin;
    node.radius = radius;
    for (Link& link : node.links) link = emptyLink();
    nodes_.push_back(node);
    return node.number;
  }

  // Takes the first empty slot; a node whose slots are all used throws std::logic_error instead of
  // overwriting a link.
  Link& freeSlot(int node) {
    for (Link& link : nodes_[static_cast<size_t>(node)].links) {
      if (link.index == kInvalidIndex) return link;
    }
    throw std::logic_error("map builder: a node ran out of link slots");
  }

  void linkOneWay(int from, int to, uint16_t flags) {
    Link& link = freeSlot(from);
    const Vec3& a = nodes_[static_cast<size_t>(from)].origin;
    const Vec3& b = nodes_[static_cast<size_t>(to)].origin;
    link.index = static_cast<int16_t>(to);
    // The stored length is the 3D distance rounded to the nearest unit.
    link.distance = static_cast<int32_t>(std::lround(distance(a, b)));
    link.flags = flags;
    if (flags & LinkFlag::Keep) {
      // A drop is walked off at walking pace, in the direction of the landing.
      float flat = std::hypot(b.x - a.x, b.y - a.y);
      // A straight-down drop has no horizontal direction, so its velocity is left as emptyLink set
      // it.
      if (flat > 0.0f)
        link.velocity = {(b.x - a.x) / flat * kDropSpeed, (b.y - a.y) / flat * kDropSpeed, 0.0f};
    }
  }

  void linkBoth(int a, int b) {
    linkOneWay(a, b, 0);
    linkOneWay(b, a, 0);
  }

  void addRoom(size_t index) {
    const Room& room = plan_.rooms[index];
    std::vector<int> lattice(static_cast<size_t>(room.columns * room.rows), -1);
    float spacingX = room.spacingX();
    float spacingY = room.spacingY();
    // Half the smaller spacing, rounded down to a multiple of 8: spacings 100 and 120 give 50, so
    // the radius is 48.
    float radius = std::floor(std::fmin(spacingX, spacingY) * 0.5f / 8.0f) * 8.0f;
    for (int row = 0; row < room.rows; ++row) {
      for (int column = 0; column < room.columns; ++column) {
        int spot = row * room.columns + column;
        bool obstacle = false;
        for (int taken : room.obstacles) obstacle = obstacle || taken == spot;
        if (obstacle) continue;
        Vec3 origin{room.minX + spacingX * static_cast<float>(column),
                    room.minY + spacingY * static_cast<float>(row), room.height};
        // lattice maps each row-major cell to its node number, or -1 where an obstacle stands.
        lattice[static_cast<size_t>(spot)] = addNode(origin, 0, radius);
      }
    }
    auto at = [&](int column, int row) {
      if (column < 0 || column >= room.columns || row < 0 || row >= room.rows) return -1;
      return lattice[static_cast<size_t>(row * room.columns + column)];
    };
    for (int row = 0; row < room.rows; ++row) {
      for (int column = 0; column < room.columns; ++column) {
        int node = at(column, row);
        if (node < 0) continue;
        // Each node links only right, down and along the two lower diagonals, so every
        // neighbouring pair is linked once, in both directions.
        int neighbours[4] = {at(column + 1, row), at(column, row + 1), -1, -1};
        if (room.diagonals) {
          neighbours[2] = at(column + 1, row + 1);
          neighbours[3] = at(column - 1, row + 1);
        }
        for (int other : neighbours) {
          if (other >= 0) linkBoth(node, other);
        }
      }
    }
    // Even campCorner picks the first column and odd the last, while campCorner / 2 picks the row:
    // 0 is the first-row, first-column corner and 3 the last-row, last-column one.
    if (room.campCorner >= 0)
      addCampSpot(room, at(room.campCorner % 2 == 0 ? 0 : room.columns - 1,
                           room.campCorner / 2 == 0 ? 0 : room.rows - 1));
    // Pushed in room order, so roomNodes_[i] is room i's lattice.
    roomNodes_.push_back(lattice);
  }

  // The corner node watches the room: its two points lie along the far walls,
  // a third of the way in, so the view sweeps across the whole floor.
  void addCampSpot(const Room& room, int corner) {
    Node& node = nodes_[static_cast<size_t>(corner)];
    node.flags |= NodeFlag::Camp;
    node.radius = 0.0f;
    // The exact comparison works because the first column's origin is minX plus zero; any other
    // corner takes minX or minY as its far wall.
    float farX = node.origin.x == room.minX ? room.maxX : room.minX;
    float farY = node.origin.y == room.minY ? room.maxY : room.minY;
    // Example: in a room spanning 0 to 300 with the corner at (0,0), start is (300,100) and end is
    // (100,300).
    node.start = {farX, node.origin.y + (farY - node.origin.y) / 3.0f, 0.0f};
    node.end = {node.origin.x + (farX - node.origin.x) / 3.0f, farY, 0.0f};
  }

  int nearestRoomNode(int room, const Vec3& at) const {
    int best = -1;
    float bestDistance = 0.0f;
    for (int node : roomNodes_[static_cast<size_t>(room)]) {
      if (node < 0) continue;
      const Vec3& origin = nodes_[static_cast<size_t>(node)].origin;
      float flat = std::hypot(origin.x - at.x, origin.y - at.y);
      // Compares horizontal distance only; on a tie the earlier node wins, and a room made only of
      // obstacles yields -1.
      if (best < 0 || flat < bestDistance) {
        best = node;
        bestDistance = flat;
      }
    }
    return best;
  }

  void addCorridor(const Corridor& corridor) {
    float from = plan_.rooms[static_cast<size_t>(corridor.from)].height;
    float to = plan_.rooms[static_cast<size_t>(corridor.to)].height;
    std::vector<PathNode> path = pathNodes(corridor);
    float length = path.back().along;
    // A crouch passage flags every one of its nodes, doorways included.
    int32_t flags = corridor.kind == Passage::Crouch ? NodeFlag::Crouch : 0;
    float radius = corridor.kind == Passage::Crouch   ? 16.0f
                   : corridor.kind == Passage::Stairs ? 24.0f
                                                      : 32.0f;
    int first = static_cast<int>(nodes_.size());
    for (size_t i = 0; i < path.size(); ++i) {
      Vec3 origin = path[i].origin;
      origin.z = heightAlong(corridor, path[i].along, length, from, to);
      // Both end nodes are doorways: radius 16 and KeepPair, whatever the passage kind.
      bool doorway = i == 0 || i + 1 == path.size();
      addNode(origin, doorway ? flags | NodeFlag::KeepPair : flags, doorway ? 16.0f : radius);
    }
    int last = static_cast<int>(nodes_.size()) - 1;
    for (int node = first; node < last; ++node) {
      // In a drop only the hop that crosses the midpoint is one-way, from the from side to the to
      // side: with along 0, 100, 200, 300, 400 it is the hop from 200 to 300.
      bool ledge = corridor.kind == Passage::Drop &&
                   path[static_cast<size_t>(node - first)].along <= length * 0.5f &&
                   path[static_cast<size_t>(node + 1 - first)].along > length * 0.5f;
      if (ledge) {
        linkOneWay(node, node + 1, LinkFlag::Keep);
      } else {
        linkBoth(node, node + 1);
      }
    }
    attachDoorway(first, corridor.from);
    attachDoorway(last, corridor.to);
    if (corridor.ledge) addLedgeBesideSlope(first, last, from > to);
  }

  void attachDoorway(int doorway, int room) {
    int inside = nearestRoomNode(room, nodes_[static_cast<size_t>(doorway)].origin);
    // The room node at the other end of the doorway link is flagged KeepPair as well.
    nodes_[static_cast<size_t>(inside)].flags |= NodeFlag::KeepPair;
    linkBoth(doorway, inside);
  }

  // From the last node at the top of the slope straight down to the first
  // node at its foot, skipping the steps between.
  void addLedgeBesideSlope(int first, int last, bool descending) {
    float top = descending ? nodes_[static_cast<size_t>(first)].origin.z
                           : nodes_[static_cast<size_t>(last)].origin.z;
    float foot = descending ? nodes_[static_cast<size_t>(last)].origin.z
                            : nodes_[static_cast<size_t>(first)].origin.z;
    int ledge = -1;
    int landing = -1;
    for (int node = first; node <= last; ++node) {
      float z = nodes_[static_cast<size_t>(node)].origin.z;
      // Descending, this keeps the last node still at the top and the first at the foot;
      // ascending, the first at the top and the last at the foot, so the ends of the slope itself
      // are chosen.
      if (descending ? z == top : (z == top && ledge < 0)) ledge = node;
      if (descending ? (z == foot && landing < 0) : z == foot) landing = node;
    }
    int gap = ledge > landing ? ledge - landing : landing - ledge;
    // Example: heights 64, 64, 32, 0, 0 descending give ledge 1 and landing 3, a gap of 2, so 1
    // links one-way to 3; a gap under 2 would only repeat a step link.
    if (ledge >= 0 && landing >= 0 && gap >= 2) linkOneWay(ledge, landing, LinkFlag::Keep);
  }

  // Held by reference; buildMap keeps the plan alive for the builder's whole life.
  const FloorPlan& plan_;
  std::vector<Node> nodes_;
  std::vector<std::vector<int>> roomNodes_;
};

}  // namespace

std::vector<Node> buildMap(const FloorPlan& plan) { return MapBuilder(plan).build(); }

std::vector<Node> generateMap(int32_t nodeCount, uint64_t seed) {
  return buildMap(planFloors(nodeCount, seed));
}

}  // namespace mapgen
