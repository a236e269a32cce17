// Time to draw a full 2048-node graph as an SVG picture: the text alone, and
// the whole write to a file. Reports the picture's size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "draw/graph_svg.h"
#include "tests/support/graph_generator.h"

namespace {

// What a conversion of such a graph might take away: every 50th link of the
// saved graph and a few nodes.
SvgOverlay someChanges(const std::vector<Node>& nodes) {
  SvgOverlay overlay;
  for (size_t i = 0; i < nodes.size(); i += 50) {
    overlay.removedLinks.push_back({static_cast<int32_t>(i), nodes[i].links[0].index});
    overlay.deletedNodes.push_back({static_cast<int32_t>(i), nodes[i].origin});
  }
  return overlay;
}

void BM_GraphSvgText(benchmark::State& state) {
  const std::vector<Node> nodes = bench::generateGraph(kMaxNodes);
  const SvgOverlay overlay = someChanges(nodes);
  const SvgOverlay* changes = state.range(0) != 0 ? &overlay : nullptr;
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    writeGraphSvg(nodes, changes, [&bytes](const char* data, size_t size) {
      benchmark::DoNotOptimize(data);
      bytes += size;
      return true;
    });
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["svg_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GraphSvgText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WriteGraphSvgFile(benchmark::State& state) {
  const std::vector<Node> nodes = bench::generateGraph(kMaxNodes);
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("nodix_graph_svg_bench_" + std::to_string(std::random_device{}()) + ".svg");
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) {
      state.SkipWithError("cannot open the picture file");
      break;
    }
    writeGraphSvg(nodes, nullptr, file);
    std::fclose(file);
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}
BENCHMARK(BM_WriteGraphSvgFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
