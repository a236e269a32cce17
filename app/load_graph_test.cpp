#include "app/load_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "graph/graph.h"
#include "core/logger.h"
#include "graph/graph_file.h"
#include "graph/ulz.h"
#include "repair/check_nodes.h"
#include "repair/repair_session.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Two nodes linked both ways: a consistent graph.
std::vector<Node> linkedPair() {
  std::vector<Node> nodes(2);
  for (int position = 0; position < 2; ++position) {
    Node& node = nodes[static_cast<size_t>(position)];
    node.number = position;
    for (Link& link : node.links) {
      link = emptyLink();
    }
    node.links[0].index = static_cast<int16_t>(1 - position);
    node.vis.stand = 0x1234;
    node.vis.crouch = 0x5678;
  }
  return nodes;
}

std::vector<uint8_t> compressNodes(const std::vector<Node>& nodes) {
  const int32_t size = static_cast<int32_t>(nodes.size()) * kNodeSize;
  std::vector<uint8_t> payload(static_cast<size_t>(ulzCompressBound(size)));
  auto tables = std::make_unique<UlzTables>();
  int32_t written = ulzCompress(*tables, reinterpret_cast<const uint8_t*>(nodes.data()), size,
                                payload.data());
  payload.resize(static_cast<size_t>(written));
  return payload;
}

class LoadGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Diagnostics go nowhere: the logger writes to a name that cannot be opened.
    Logger::instance().initialize("", 0, nullptr);
  }

  // Saves nodes through the graph store, with an extension header when an
  // author is given.
  void save(const char* name, const std::vector<Node>& nodes, const char* author = nullptr) {
    Graph writer;
    writer.nodes = nodes;
    ExtenHeader exten;
    if (author != nullptr) {
      std::memcpy(exten.author, author, std::min(std::strlen(author), sizeof(exten.author)));
    }
    const int32_t options = GraphOption::Compressed | (author ? GraphOption::Exten : 0);
    ASSERT_TRUE(
        saveGraphFile(writer, dir().c_str(), name, options, author ? &exten : nullptr).ok());
  }

  // Writes a file by hand: a header for `length` nodes, then the payload.
  void writeRaw(const char* name, int32_t length, const std::vector<uint8_t>& payload) {
    GraphHeader header;
    header.magic = kGraphMagic;
    header.version = kGraphVersion;
    header.options = GraphOption::Compressed;
    header.length = length;
    header.compressed = static_cast<int32_t>(payload.size());
    header.uncompressed = length * kNodeSize;
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(reinterpret_cast<const char*>(payload.data()),
              static_cast<std::streamsize>(payload.size()));
  }

  std::string dir() const { return dir_.string(); }

  Graph graph;

 private:
  TempDir temp_;
  const fs::path dir_ = temp_.path();
};

TEST_F(LoadGraphTest, LoadsNodesHeaderAndAuthor) {
  save("pair.graph", linkedPair(), "Alice");
  for (bool check : {false, true}) {
    graph.author = "previous";
    EXPECT_TRUE(loadAndCheckGraph(graph, check, "pair.graph", dir().c_str()));
    EXPECT_EQ(graph.author, "Alice");
    EXPECT_EQ(graph.header.length, 2);
    ASSERT_EQ(graph.nodes.size(), 2u);
    EXPECT_EQ(graph.nodes[1].links[0].index, 0);
  }
}

TEST_F(LoadGraphTest, AuthorIsTheExtensionTextUpToItsFirstZero) {
  save("plain.graph", linkedPair());
  graph.author = "previous";
  EXPECT_TRUE(loadAndCheckGraph(graph, false, "plain.graph", dir().c_str()));
  EXPECT_EQ(graph.author, "");

  // Exactly 32 bytes carry no terminator; the zero map size behind them ends the text.
  const std::string full(32, 'x');
  save("full.graph", linkedPair(), full.c_str());
  EXPECT_TRUE(loadAndCheckGraph(graph, false, "full.graph", dir().c_str()));
  EXPECT_EQ(graph.author, full);
}

TEST_F(LoadGraphTest, FullAuthorRunsOnIntoTheRestOfTheFirst64Bytes) {
  // Without a terminator in the author field the text goes on through the map
  // size and the modification text, but never beyond the 64 bytes the loader
  // hands over.
  struct Case {
    int32_t mapSize;
    std::string modified;
    std::string author;
  };
  const std::string full(32, 'x');
  const Case cases[] = {
      {0x00434241, "", full + "ABC"},
      {0x44434241, std::string(32, 'm'), full + "ABCD" + std::string(28, 'm')},
  };
  for (const Case& entry : cases) {
    Graph writer;
    writer.nodes = linkedPair();
    ExtenHeader exten;
    std::memcpy(exten.author, full.data(), sizeof(exten.author));
    exten.mapSize = entry.mapSize;
    std::memcpy(exten.modified, entry.modified.data(), entry.modified.size());
    ASSERT_TRUE(saveGraphFile(writer, dir().c_str(), "run_on.graph",
                              GraphOption::Compressed | GraphOption::Exten, &exten).ok());

    EXPECT_TRUE(loadAndCheckGraph(graph, false, "run_on.graph", dir().c_str()));
    EXPECT_EQ(graph.author, entry.author);
  }
}

TEST_F(LoadGraphTest, CheckFlagJudgesTheNodes) {
  std::vector<Node> nodes = linkedPair();
  nodes[1].links[1].index = 2;  // beyond the node count
  save("beyond.graph", nodes);
  EXPECT_TRUE(loadAndCheckGraph(graph, false, "beyond.graph", dir().c_str()));
  EXPECT_FALSE(loadAndCheckGraph(graph, true, "beyond.graph", dir().c_str()));
}

TEST_F(LoadGraphTest, MissingFileEmptiesNodesAndAuthor) {
  graph.nodes = linkedPair();
  graph.author = "previous";
  for (bool check : {false, true}) {
    EXPECT_FALSE(loadAndCheckGraph(graph, check, "missing.graph", dir().c_str()));
    EXPECT_TRUE(graph.nodes.empty());
    EXPECT_EQ(graph.author, "");
  }
}

TEST_F(LoadGraphTest, RejectedFileFailsTheCheckEvenWhenItsDecodedNodesAreSound) {
  // The payload decodes both nodes whole, then the stream goes on with bytes
  // that are no valid sequence: the store rejects the file.
  std::vector<uint8_t> payload = compressNodes(linkedPair());
  payload.insert(payload.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  writeRaw("broken.graph", 2, payload);

  Graph probe;
  DiscardDiagnostics ignored;
  ASSERT_FALSE(loadGraphFile(probe, dir().c_str(), "broken.graph", "Graph", ignored).ok());
  // What the failed load left behind would pass the node check on its own.
  ASSERT_EQ(probe.nodes.size(), 2u);
  RepairSession session(ignored);
  ASSERT_TRUE(checkNodes(probe, false, session));

  EXPECT_FALSE(loadAndCheckGraph(graph, true, "broken.graph", dir().c_str()));
  EXPECT_FALSE(loadAndCheckGraph(graph, false, "broken.graph", dir().c_str()));
}

}  // namespace
