// Time to export a full 2048-node graph as JSON: building the text in memory,
// and the whole companion file write as saveGraphFile triggers it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "graph/graph_json.h"

namespace {

// A plausible map: nodes spread over a map-sized box on a few floor levels,
// each linked to nearby indices, some slots empty, walking velocities.
std::vector<Node> plausibleGraph(int count, uint32_t seed) {
  // The fixed seed makes every run build the same graph, and both benchmarks pass 2048, so they
  // time the same nodes. Each value below advances the one engine, so reordering or adding a draw
  // changes every node drawn after it.
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> planar(-4096.0f, 4096.0f);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::vector<Node> nodes(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Node& node = nodes[static_cast<size_t>(i)];
    node.number = i;
    // On average one node in four gets the crouch flag.
    node.flags = static_cast<int32_t>(random() % 4 == 0 ? NodeFlag::Crouch : 0);
    // Heights come out as 36, 164, 292 or 420, one of four levels 128 apart.
    node.origin = {planar(random), planar(random), 36.0f + 128.0f * static_cast<float>(random() % 4)};
    node.start = {unit(random) * 180.0f, unit(random) * 90.0f, 0.0f};
    node.end = {unit(random) * 180.0f, unit(random) * 90.0f, 0.0f};
    // The radius is a multiple of 16 from 0 to 128.
    node.radius = static_cast<float>(16 * (random() % 9));
    for (int slot = 0; slot < kMaxLinks; ++slot) {
      Link& link = node.links[slot];
      // A fresh bound of 3 to 6 is drawn at each slot, so slots 0 to 2 are always filled. A later
      // slot is empty whenever its number reaches that slot's bound; slot 3, for example, is empty
      // only when the draw is 0, one time in four.
      if (slot >= 3 + static_cast<int>(random() % 4)) {
        link = emptyLink();
        continue;
      }
      // Targets one of the next 16 indices, wrapping past the end: with 2048 nodes, node 2047 and
      // a draw of 0 give (2047 + 1) % 2048 = 0. A node never links to itself while count exceeds
      // 16.
      int target = (i + 1 + static_cast<int>(random() % 16)) % count;
      link.index = static_cast<int16_t>(target);
      // Distances run from 64 to 575.
      link.distance = static_cast<int32_t>(64 + random() % 512);
      link.flags = static_cast<uint16_t>(random() % 8 == 0 ? LinkFlag::Keep : 0);
      link.velocity = {unit(random) * 250.0f, unit(random) * 250.0f, unit(random) * 50.0f};
    }
    // The casts keep the low 16 bits of each 32-bit draw.
    node.vis.stand = static_cast<uint16_t>(random());
    node.vis.crouch = static_cast<uint16_t>(random());
  }
  return nodes;
}

GraphHeader headerFor(const std::vector<Node>& nodes) {
  GraphHeader header;
  header.magic = kGraphMagic;
  header.version = kGraphVersion;
  header.options = GraphOption::Compressed | GraphOption::Exten;
  header.length = static_cast<int32_t>(nodes.size());
  header.compressed = 200000;
  // The uncompressed size follows from the node count: 2048 nodes give 2048 * kNodeSize.
  header.uncompressed = header.length * kNodeSize;
  return header;
}

ExtenHeader authorRecord() {
  ExtenHeader exten;
  // The double quotes are characters JSON text cannot carry bare, so the timing includes their
  // handling; sizeof counts the closing NUL, so it is copied too.
  const char author[] = "Bench \"Mapper\"";
  std::copy(author, author + sizeof(author), exten.author);
  return exten;
}

void BM_GraphJsonText(benchmark::State& state) {
  const std::vector<Node> nodes = plausibleGraph(kMaxNodes, 2048);
  const GraphHeader header = headerFor(nodes);
  const ExtenHeader exten = authorRecord();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = graphJsonText(header, nodes, &exten);
    bytes = text.size();
    // Passing the text's address keeps the optimizer from dropping the string build.
    benchmark::DoNotOptimize(text.data());
  }
  // Bytes here are bytes of JSON text produced, not bytes of node data.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["doc_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GraphJsonText)->Unit(benchmark::kMillisecond);

void BM_WriteGraphJson(benchmark::State& state) {
  const std::vector<Node> nodes = plausibleGraph(kMaxNodes, 2048);
  const GraphHeader header = headerFor(nodes);
  const ExtenHeader exten = authorRecord();
  const std::string directory = std::filesystem::temp_directory_path().string();
  // The random suffix keeps runs started at the same time from writing the same file.
  const std::string name = "nodix_graph_json_bench_" + std::to_string(std::random_device{}()) +
                           ".graph";
  for (auto _ : state) {
    // Every iteration rewrites the same file, so the timing includes the file system write.
    if (!writeGraphJson(name.c_str(), directory.c_str(), header, nodes, &exten).ok()) {
      // SkipWithError alone does not leave the loop; the break stops at once rather than timing
      // further failed writes.
      state.SkipWithError("the companion could not be written");
      break;
    }
  }
  std::error_code ignored;
  // The error_code overload keeps a missing file from throwing once the timing is done.
  std::filesystem::remove(std::filesystem::path(directory) / (name + ".json"), ignored);
}
BENCHMARK(BM_WriteGraphJson)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
