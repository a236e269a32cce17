// The floor plan of a generated map: a grid of cells, each holding one room,
// on two or three levels of different height; corridors join neighbouring
// rooms through a doorway at each end. Between levels a corridor becomes a
// staircase or a ramp, or a path with a ledge that can only be dropped from.
// The plan fixes where everything lies and how many nodes it takes; the map
// builder turns it into nodes and links.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graph/node.h"

namespace mapgen {

// Room nodes stand on a lattice that spans the room's extents; the lattice
// spacing stays between these bounds on both axes.
constexpr float kMinRoomSpacing = 64.0f;
constexpr float kMaxRoomSpacing = 128.0f;
// Corridor hops between consecutive nodes stay between these bounds.
constexpr float kMinCorridorHop = 40.0f;
constexpr float kMaxCorridorHop = 128.0f;

struct Room {
  int level = 0;
  float height = 0.0f;                                       // z of every node of the room
  float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;  // outermost lattice lines
  int columns = 3;
  int rows = 3;
  bool diagonals = false;  // open floor: links to the diagonal neighbours too
  int campCorner = -1;     // 0..3: a camp spot in that corner; -1: none
  // Lattice points left without a node (a pillar, a crate), as row * columns + column.
  std::vector<int> obstacles;

  float spacingX() const { return (maxX - minX) / static_cast<float>(columns - 1); }
  float spacingY() const { return (maxY - minY) / static_cast<float>(rows - 1); }
  int nodeCount() const { return columns * rows - static_cast<int>(obstacles.size()); }
};

enum class Passage {
  Walk,    // flat, both ways
  Crouch,  // flat and low: crouch-only nodes, both ways
  Stairs,  // joins two levels in short steep hops, both ways
  Ramp,    // joins two levels in long gentle hops, both ways
  Drop,    // joins two levels over a ledge: from the upper side only
};

struct Corridor {
  int from = 0;  // room where the path starts (its doorway is the first node)
  int to = 0;    // room where it ends
  Passage kind = Passage::Walk;
  // Doorway at `from`, the bends, doorway at `to`; z is given per node by the builder.
  std::vector<Vec3> bends;
  std::vector<int> hops;  // hops on each leg between consecutive bends
  // Stairs and ramps only: a one-way drop from the top of the slope to its foot.
  bool ledge = false;

  int nodeCount() const;
  float legLength(std::size_t leg) const;
};

struct FloorPlan {
  std::vector<float> levelHeights;
  std::vector<Room> rooms;
  // The first rooms.size() - 1 corridors join every room to the map: corridor
  // i leads from an earlier room to room i + 1. The rest close loops.
  std::vector<Corridor> corridors;

  int nodeCount() const;
};

constexpr int32_t kMinMapNodes = 50;

class MapRandom;

// REQUIRES: kMinMapNodes <= nodeCount <= kMaxNodes; levels 0 to 3.
// A plan of exactly nodeCount nodes on `levels` levels (0: two or three, as
// the seed decides); the same arguments give the same plan.
FloorPlan planFloors(int32_t nodeCount, uint64_t seed, int levels = 0);

// A corridor of the given kind from room `from` to room `to` of the plan,
// through doorways that face each other. REQUIRES: the rooms do not overlap
// in plan.
Corridor corridorBetween(const FloorPlan& plan, int from, int to, Passage kind,
                         MapRandom& random);

}  // namespace mapgen
