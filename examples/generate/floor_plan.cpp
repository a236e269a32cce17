/*
 * Generates a map's floor plan from a node count and a seed. planFloors picks a level count and a
 * cell count, then lays out one room per grid cell. It joins the rooms along a random spanning
 * tree plus some extra loops and asks fitNodeCount to bring the plan to the exact budget. When
 * that fails, it retries with a smaller or larger grid, up to 64 times. Each layout draws all its
 * choices from one MapRandom seeded from the seed and the grid's shape, so the same arguments
 * repeat the same plan.
 */
#include "examples/generate/floor_plan.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "examples/generate/map_random.h"
#include "examples/generate/node_budget.h"
#include "graph/node.h"

namespace mapgen {

// Hops are the gaps between nodes, and neighbouring legs share their bend node, so the count is
// one more than the sum: legs of 3 and 2 hops give 6 nodes.
int Corridor::nodeCount() const {
  int count = 1;
  for (int legHops : hops) count += legHops;
  return count;
}

float Corridor::legLength(size_t leg) const {
  const Vec3& a = bends[leg];
  const Vec3& b = bends[leg + 1];
  return std::hypot(b.x - a.x, b.y - a.y);
}

int FloorPlan::nodeCount() const {
  int count = 0;
  for (const Room& room : rooms) count += room.nodeCount();
  for (const Corridor& corridor : corridors) count += corridor.nodeCount();
  return count;
}

namespace {

// Cells are 320 units wider than the largest room, which leaves the gap between rooms in
// neighbouring cells that corridors cross and that corridorBetween needs.
constexpr float kCellSize = 1024.0f;
constexpr float kMaxRoomExtent = 704.0f;
constexpr float kMinRoomExtent = 192.0f;
// A doorway stands this far outside the room's outermost lattice line.
constexpr float kDoorOffset = 48.0f;
// Rough nodes per cell at ordinary spacing: a room and its share of corridors.
constexpr double kNodesPerCell = 46.0;
constexpr int kCorridorShare = 6;

struct Grid {
  int columns = 2;
  int rows = 1;
  int cells() const { return columns * rows; }
};

// Rows are about sqrt(0.75 * cells), so grids run wider than tall; columns round up, so the grid
// may hold more cells than asked. For 10 cells, rows = lround(2.74) = 3 and columns = ceil(10 / 3)
// = 4, giving 12.
Grid gridFor(int cells) {
  Grid grid;
  grid.rows = std::max(1, static_cast<int>(std::lround(std::sqrt(cells * 0.75))));
  grid.columns = std::max(2, (cells + grid.rows - 1) / grid.rows);
  return grid;
}

float roundTo16(float value) { return std::round(value / 16.0f) * 16.0f; }

float passageHop(Passage kind) {
  switch (kind) {
    case Passage::Crouch:
      return 64.0f;
    case Passage::Stairs:
      return 48.0f;
    default:
      return 96.0f;
  }
}

// Level 0 sits at z 36. Each further level lies 128 + 32 * random.below(4) above the previous one,
// or that far below when chance(70) fails, so level numbers need not rise with height.
std::vector<float> levelHeights(int levels, MapRandom& random) {
  std::vector<float> heights = {36.0f};
  for (int level = 1; level < levels; ++level) {
    float rise = static_cast<float>(128 + 32 * random.below(4));
    heights.push_back(heights.back() + (random.chance(70) ? rise : -rise));
  }
  return heights;
}

// One room per cell, its size drawn around what the node budget suggests.
Room makeRoom(int column, int row, const Grid& grid, float typicalExtent,
              const std::vector<float>& heights, MapRandom& random) {
  Room room;
  // Levels are bands of columns: with 4 columns and 2 levels, columns 0 and 1 are level 0 and
  // columns 2 and 3 are level 1. layOut passes at most grid.columns levels, so no level is left
  // without a room.
  room.level = column * static_cast<int>(heights.size()) / grid.columns;
  room.height = heights[static_cast<size_t>(room.level)];
  auto extent = [&] {
    float drawn = roundTo16(typicalExtent * static_cast<float>(random.between(70, 130)) / 100.0f);
    return std::clamp(drawn, kMinRoomExtent, kMaxRoomExtent);
  };
  float width = extent();
  float depth = extent();
  // The cell centre is measured from the grid's centre, so the map lies around the origin, and is
  // then moved by a random multiple of 16.
  float centreX = (static_cast<float>(column) + 0.5f - grid.columns * 0.5f) * kCellSize +
                  16.0f * static_cast<float>(random.between(-2, 2));
  float centreY = (static_cast<float>(row) + 0.5f - grid.rows * 0.5f) * kCellSize +
                  16.0f * static_cast<float>(random.between(-2, 2));
  room.minX = centreX - width * 0.5f;
  room.maxX = centreX + width * 0.5f;
  room.minY = centreY - depth * 0.5f;
  room.maxY = centreY + depth * 0.5f;
  // Start somewhere between dense and sparse; the budget fit moves it.
  float spacing = static_cast<float>(random.between(80, 112));
  // Lattice lines for the starting spacing, at least 3: a width of 400 at spacing 96 gives
  // lround(4.17) + 1 = 5 columns, 100 apart.
  room.columns = std::max(3, static_cast<int>(std::lround(width / spacing)) + 1);
  room.rows = std::max(3, static_cast<int>(std::lround(depth / spacing)) + 1);
  while (room.spacingX() < kMinRoomSpacing) --room.columns;
  while (room.spacingY() < kMinRoomSpacing) --room.rows;
  room.diagonals = random.chance(60);
  room.campCorner = random.chance(55) ? random.below(4) : -1;
  return room;
}

// A spanning tree over the cells by a randomised depth-first walk: the order
// in which cells are first reached and the parent each was reached from.
struct Walk {
  std::vector<int> order;
  std::vector<int> parent;
};

std::vector<int> neighbourCells(int cell, const Grid& grid) {
  int column = cell % grid.columns;
  int row = cell / grid.columns;
  std::vector<int> result;
  if (column > 0) result.push_back(cell - 1);
  if (column + 1 < grid.columns) result.push_back(cell + 1);
  if (row > 0) result.push_back(cell - grid.columns);
  if (row + 1 < grid.rows) result.push_back(cell + grid.columns);
  return result;
}

// Each step either extends the top cell of the stack to a random unreached neighbour or pops it
// when none is left. A grid is always connected, so `order` lists every cell once and parent stays
// -1 only for cell 0.
Walk walkCells(const Grid& grid, MapRandom& random) {
  Walk walk;
  walk.parent.assign(static_cast<size_t>(grid.cells()), -1);
  std::vector<bool> reached(static_cast<size_t>(grid.cells()), false);
  std::vector<int> stack = {0};
  reached[0] = true;
  walk.order.push_back(0);
  while (!stack.empty()) {
    std::vector<int> open;
    for (int next : neighbourCells(stack.back(), grid)) {
      if (!reached[static_cast<size_t>(next)]) open.push_back(next);
    }
    if (open.empty()) {
      stack.pop_back();
      continue;
    }
    int next = open[static_cast<size_t>(random.below(static_cast<int>(open.size())))];
    reached[static_cast<size_t>(next)] = true;
    walk.parent[static_cast<size_t>(next)] = stack.back();
    walk.order.push_back(next);
    stack.push_back(next);
  }
  return walk;
}

// The doorways face each other across the gap between two rooms in
// neighbouring cells; the path bends once in the middle of the gap when they
// are not in line.
std::vector<Vec3> corridorBends(const Room& a, const Room& b, MapRandom& random) {
  // Rooms whose x ranges do not meet are joined through their east and west walls; otherwise they
  // are taken to lie in neighbouring rows.
  bool sideways = b.minX > a.maxX || a.minX > b.maxX;
  auto across = [&](const Room& room, bool alongY) {
    float low = alongY ? room.minY : room.minX;
    float high = alongY ? room.maxY : room.maxX;
    float shift = (high - low) * static_cast<float>(random.between(-20, 20)) / 100.0f;
    return roundTo16((low + high) * 0.5f + shift);
  };
  Vec3 doorA;
  Vec3 doorB;
  if (sideways) {
    bool east = b.minX > a.maxX;
    doorA = {east ? a.maxX + kDoorOffset : a.minX - kDoorOffset, across(a, true), 0.0f};
    doorB = {east ? b.minX - kDoorOffset : b.maxX + kDoorOffset, across(b, true), 0.0f};
  } else {
    bool north = b.minY > a.maxY;
    doorA = {across(a, false), north ? a.maxY + kDoorOffset : a.minY - kDoorOffset, 0.0f};
    doorB = {across(b, false), north ? b.minY - kDoorOffset : b.maxY + kDoorOffset, 0.0f};
  }
  // Both door coordinates are multiples of 16, so exact equality can hold; the corridor is then
  // one straight leg.
  bool inLine = sideways ? doorA.y == doorB.y : doorA.x == doorB.x;
  if (inLine) return {doorA, doorB};
  float middle = roundTo16(sideways ? (doorA.x + doorB.x) * 0.5f : (doorA.y + doorB.y) * 0.5f);
  Vec3 bendA = sideways ? Vec3{middle, doorA.y, 0.0f} : Vec3{doorA.x, middle, 0.0f};
  Vec3 bendB = sideways ? Vec3{middle, doorB.y, 0.0f} : Vec3{doorB.x, middle, 0.0f};
  return {doorA, bendA, bendB, doorB};
}

Passage passageBetween(const Room& a, const Room& b, bool treeEdge, MapRandom& random) {
  // Tree corridors between levels are stairs or ramps, which go both ways, so the tree alone keeps
  // every room reachable from every other; only loop corridors become one-way drops.
  if (a.level == b.level) return random.chance(20) ? Passage::Crouch : Passage::Walk;
  if (!treeEdge) return Passage::Drop;
  return random.chance(50) ? Passage::Stairs : Passage::Ramp;
}

// Every map with two levels has at least one ledge to drop from.
void ensureLedge(FloorPlan& plan) {
  // Nothing changes when a ledge or a drop exists already; otherwise the first staircase or ramp
  // gets a ledge. A one-level plan has neither and stays without one.
  for (const Corridor& corridor : plan.corridors) {
    if (corridor.ledge || corridor.kind == Passage::Drop) return;
  }
  for (Corridor& corridor : plan.corridors) {
    if (corridor.kind == Passage::Stairs || corridor.kind == Passage::Ramp) {
      corridor.ledge = true;
      return;
    }
  }
}

FloorPlan layOut(const Grid& grid, int levels, int32_t nodeCount, MapRandom& random) {
  FloorPlan plan;
  plan.levelHeights = levelHeights(levels, random);
  // Nodes per cell, less the corridors' share, and at least a 3 by 3 lattice. A square room of n
  // nodes is sqrt(n) - 1 gaps of 96 wide: 500 nodes on 12 cells give 35.7 room nodes and an extent
  // of about 477.
  double roomNodes = std::max(9.0, static_cast<double>(nodeCount) / grid.cells() - kCorridorShare);
  float typicalExtent = static_cast<float>((std::sqrt(roomNodes) - 1.0) * 96.0);

  Walk walk = walkCells(grid, random);
  std::vector<int> roomOfCell(static_cast<size_t>(grid.cells()), -1);
  for (int cell : walk.order) {
    roomOfCell[static_cast<size_t>(cell)] = static_cast<int>(plan.rooms.size());
    plan.rooms.push_back(makeRoom(cell % grid.columns, cell / grid.columns, grid, typicalExtent,
                                  plan.levelHeights, random));
  }
  auto connect = [&](int cellA, int cellB, bool treeEdge) {
    int a = roomOfCell[static_cast<size_t>(cellA)];
    int b = roomOfCell[static_cast<size_t>(cellB)];
    const Room& roomA = plan.rooms[static_cast<size_t>(a)];
    const Room& roomB = plan.rooms[static_cast<size_t>(b)];
    Passage kind = passageBetween(roomA, roomB, treeEdge, random);
    // A drop path starts on the upper side.
    if (kind == Passage::Drop && roomA.height < roomB.height) std::swap(a, b);
    Corridor corridor = corridorBetween(plan, a, b, kind, random);
    if (kind == Passage::Stairs || kind == Passage::Ramp) corridor.ledge = random.chance(50);
    plan.corridors.push_back(std::move(corridor));
  };
  // Rooms are numbered in walk order, and each tree corridor is added as its child cell comes up,
  // so corridor i leads from an earlier room to room i + 1.
  for (int cell : walk.order) {
    int parent = walk.parent[static_cast<size_t>(cell)];
    if (parent >= 0) connect(parent, cell, true);
  }
  // Loops: some neighbouring rooms that the tree did not join get a corridor too.
  for (int cell = 0; cell < grid.cells(); ++cell) {
    for (int next : neighbourCells(cell, grid)) {
      bool treeEdge = walk.parent[static_cast<size_t>(next)] == cell ||
                      walk.parent[static_cast<size_t>(cell)] == next;
      // The check next > cell considers each neighbouring pair once.
      if (next > cell && !treeEdge && random.chance(35)) connect(cell, next, false);
    }
  }
  ensureLedge(plan);
  return plan;
}

}  // namespace

Corridor corridorBetween(const FloorPlan& plan, int from, int to, Passage kind,
                         MapRandom& random) {
  Corridor corridor;
  corridor.from = from;
  corridor.to = to;
  corridor.kind = kind;
  corridor.bends = corridorBends(plan.rooms[static_cast<size_t>(from)],
                                 plan.rooms[static_cast<size_t>(to)], random);
  for (size_t leg = 0; leg + 1 < corridor.bends.size(); ++leg) {
    // A 300-unit walking leg takes ceil(300 / 96) = 4 hops of 75; a zero-length leg still counts
    // one hop.
    float hops = std::ceil(corridor.legLength(leg) / passageHop(kind));
    corridor.hops.push_back(std::max(1, static_cast<int>(hops)));
  }
  return corridor;
}

FloorPlan planFloors(int32_t nodeCount, uint64_t seed, int levels) {
  if (nodeCount < kMinMapNodes || nodeCount > kMaxNodes) {
    throw std::invalid_argument("a map has " + std::to_string(kMinMapNodes) + " to " +
                                std::to_string(kMaxNodes) + " nodes");
  }
  if (levels < 0 || levels > 3) throw std::invalid_argument("a map has 1 to 3 levels");
  // The level choice uses its own generator from the seed alone, so it stays the same whatever
  // grid the retries try.
  if (levels == 0) {
    MapRandom levelsRandom(seed);
    levels = nodeCount >= 300 && levelsRandom.chance(50) ? 3 : 2;
  }
  int cells = std::max(2, static_cast<int>(std::lround(nodeCount / kNodesPerCell)));
  // Each try lays out a grid of another size, until one can be fitted.
  for (int attempt = 0; attempt < 64; ++attempt) {
    Grid grid = gridFor(cells);
    // Mixing in the grid's shape gives each grid size its own random sequence.
    MapRandom random(seed * 0x100000001B3ull + static_cast<uint64_t>(grid.cells()) * 977u +
                     static_cast<uint64_t>(grid.columns));
    FloorPlan plan = layOut(grid, std::min(levels, grid.columns), nodeCount, random);
    switch (fitNodeCount(plan, nodeCount, random)) {
      case BudgetFit::Fits:
        return plan;
      case BudgetFit::TooManyNodes:
        // A two-cell grid cannot shrink, so the switch falls to the break and planFloors throws.
        // Otherwise `cells` drops until gridFor yields a smaller grid.
        if (grid.cells() <= 2) break;
        while (cells > 2 && gridFor(cells).cells() >= grid.cells()) --cells;
        continue;
      case BudgetFit::TooFewNodes:
        while (gridFor(cells).cells() <= grid.cells()) ++cells;
        continue;
    }
    break;
  }
  throw std::runtime_error("no floor plan fits " + std::to_string(nodeCount) + " nodes");
}

}  // namespace mapgen
