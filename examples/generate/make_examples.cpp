// Writes the sample data of examples/ and the inputs of the conversion
// benchmark. Built without CMake, from the repository root:
//
//   g++ -std=c++17 -O2 -I. examples/generate/make_examples.cpp -o /tmp/make_examples
//   /tmp/make_examples examples                       # the sample files
//   /tmp/make_examples --bench DIR COUNT NODES          # COUNT PWF files of NODES nodes
//
// The output is deterministic: the same command writes the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/waypoint_files.h"

namespace {

bool writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_examples: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

fixture::PwfHeaderFields header(const std::string& mapName) {
  fixture::PwfHeaderFields fields;
  fields.mapName = mapName;
  fields.author = "Orvo Sample Team";
  return fields;
}

// Camp points a little ahead of every node, and a crouch spot here and there.
void decorate(std::vector<Node>& nodes) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    Node& node = nodes[i];
    node.radius = 32.0f + static_cast<float>(i % 3) * 8.0f;
    node.start = Vec3{node.origin.x + 64.0f, node.origin.y + 16.0f, 0.0f};
    node.end = Vec3{node.origin.x - 16.0f, node.origin.y + 64.0f, 0.0f};
    if (i % 7 == 3) node.flags |= NodeFlag::Crouch;
  }
}

// A consistent town: a 5 x 4 grid of streets plus three long links that run
// straight past a closer node, which the thinning removes.
std::vector<Node> consistentTown() {
  std::vector<Node> nodes = fixture::grid(5, 4, 128.0f);
  fixture::addBoth(nodes, 0, 2);
  fixture::addBoth(nodes, 7, 17);
  fixture::addBoth(nodes, 14, 12);
  decorate(nodes);
  return nodes;
}

// A 4 x 3 grid with the faults an old editor leaves behind: a wrong node
// number, a link past the end, a link to itself, a node nobody links, and a
// one-way spur that cannot be reached from node 0.
std::vector<Node> townNeedingRepair() {
  std::vector<Node> nodes = fixture::grid(4, 3, 128.0f);
  nodes.push_back(fixture::makeNode(12, 900.0f, 900.0f));
  nodes.push_back(fixture::makeNode(13, -128.0f, 0.0f));
  fixture::addLink(nodes, 13, 0);
  nodes[5].number = 9;
  nodes[3].links[7].index = 77;
  nodes[3].links[7].distance = 128;
  nodes[6].links[7].index = 6;
  decorate(nodes);
  return nodes;
}

// Three nodes and not one link between them: nothing can be saved.
std::vector<Node> brokenBeyondRepair() {
  std::vector<Node> nodes = {fixture::makeNode(0, 0, 0), fixture::makeNode(1, 128, 0),
                             fixture::makeNode(2, 256, 0)};
  decorate(nodes);
  return nodes;
}

std::vector<Node> sampleGraph() {
  std::vector<Node> nodes = fixture::grid(3, 3, 160.0f);
  decorate(nodes);
  return nodes;
}

bool writeExamples(const std::string& dir) {
  return writeBytes(dir + "/consistent.pwf",
                    fixture::pwfFileBytes(consistentTown(), header("consistent"))) &&
         writeBytes(dir + "/needs-repair.pwf",
                    fixture::pwfFileBytes(townNeedingRepair(), header("needs-repair"))) &&
         writeBytes(dir + "/broken.pwf",
                    fixture::pwfFileBytes(brokenBeyondRepair(), header("broken"))) &&
         writeBytes(dir + "/not-a-waypoint-file.pwf",
                    "This text file only pretends to be a PWF waypoint file.\n") &&
         writeBytes(dir + "/sample.graph",
                    fixture::graphFileBytes(sampleGraph(), "Orvo Sample Team"));
}

// A square-ish grid of `count` nodes with diagonals in every other cell, its
// points shifted a little per file so that no two files are alike.
std::vector<Node> benchGraph(int count, int fileIndex) {
  int columns = 1;
  while (columns * columns < count) ++columns;
  std::vector<Node> nodes;
  for (int i = 0; i < count; ++i) {
    float jitter = static_cast<float>((i * 7919 + fileIndex * 104729) % 97) * 0.25f;
    nodes.push_back(fixture::makeNode(i, (i % columns) * 96.0f + jitter,
                                      (i / columns) * 96.0f - jitter, (i % 5) * 4.0f));
  }
  for (int i = 0; i < count; ++i) {
    int column = i % columns;
    if (column + 1 < columns && i + 1 < count) fixture::addBoth(nodes, i, i + 1);
    if (i + columns < count) fixture::addBoth(nodes, i, i + columns);
    if ((i + fileIndex) % 2 == 0 && column + 1 < columns && i + columns + 1 < count) {
      fixture::addBoth(nodes, i, i + columns + 1);
    }
  }
  decorate(nodes);
  return nodes;
}

bool writeBench(const std::string& dir, int files, int nodeCount) {
  for (int f = 0; f < files; ++f) {
    char name[64];
    std::snprintf(name, sizeof(name), "/map%04d.pwf", f);
    if (!writeBytes(dir + name, fixture::pwfFileBytes(benchGraph(nodeCount, f), header(name + 1)))) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) {
    return writeExamples(argv[1]) ? 0 : 1;
  }
  if (argc == 5 && std::string(argv[1]) == "--bench") {
    int files = std::atoi(argv[3]);
    int nodeCount = std::atoi(argv[4]);
    if (files < 1 || nodeCount < 1 || nodeCount > kMaxPwfNodes) {
      std::fprintf(stderr, "make_examples: COUNT must be positive and NODES 1 to %d\n",
                   kMaxPwfNodes);
      return 2;
    }
    return writeBench(argv[2], files, nodeCount) ? 0 : 1;
  }
  std::fprintf(stderr, "usage: make_examples DIR | make_examples --bench DIR COUNT NODES\n");
  return 2;
}
