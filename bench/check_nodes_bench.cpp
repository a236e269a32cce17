// Cost of the node consistency check, with and without repair, on plausible
// graphs of 256 to 2048 nodes. Every pass must stay linear in the node count:
// the damaged graph below makes the repair use all 65 passes while each pass
// meets many nodes without links of their own, which is where a scan of the
// whole array per node would show up as quadratic growth.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/logger.h"
#include "graph/graph.h"
#include "repair/check_nodes.h"
#include "repair/repair_session.h"
#include "tests/support/graph_generator.h"

namespace {

// Puts a link to `target` into the first free slot, or into the last slot
// when all are taken.
void linkTo(Node& node, int32_t target) {
  for (Link& link : node.links) {
    if (link.index == kInvalidIndex || link.index == target) {
      link.index = static_cast<int16_t>(target);
      return;
    }
  }
  node.links[kMaxLinks - 1] = emptyLink();
  node.links[kMaxLinks - 1].index = static_cast<int16_t>(target);
}

// A generated map graph whose nearest-neighbour links may leave islands (one
// floor to the next, say), joined by a path through all nodes in both
// directions, as a map maker would: a graph the check accepts.
std::vector<Node> plausibleGraph(int32_t count, uint64_t seed) {
  std::vector<Node> nodes = bench::generateGraph(count, seed);
  for (int32_t position = 1; position < count; ++position) {
    linkTo(nodes[static_cast<size_t>(position)], position - 1);
    linkTo(nodes[static_cast<size_t>(position - 1)], position);
  }
  return nodes;
}

// More findings than 65 passes can mend, all near the end of the array so that
// every pass walks nearly all nodes first; and every eighth node a dead end
// (still linked to), so that each pass meets count / 8 nodes without links.
std::vector<Node> damagedGraph(int32_t count) {
  std::vector<Node> nodes = plausibleGraph(count, 7);
  for (int32_t position = 3; position < count - 80; position += 8) {
    for (Link& link : nodes[static_cast<size_t>(position)].links) {
      link = emptyLink();
    }
  }
  for (int32_t offset = 0; offset < 72; ++offset) {
    Node& node = nodes[static_cast<size_t>(count - 72 + offset)];
    switch (offset % 3) {
      case 0: node.number += 5000; break;
      case 1: node.links[0].index = static_cast<int16_t>(node.number); break;
      default: node.links[0].index = static_cast<int16_t>(count + 3); break;
    }
  }
  return nodes;
}

void silenceLog() { Logger::instance().setDisabled(true); }

// One check as the conversions make it: a fresh count of passes, the
// findings to the (silenced) log.
bool checkFromScratch(Graph& graph, bool repair, int32_t& passes) {
  RepairSession session(Logger::instance());
  const bool consistent = checkNodes(graph, repair, session);
  passes = session.checkPasses;
  return consistent;
}

void setSizes(benchmark::internal::Benchmark* bench) {
  for (int64_t count : {256, 512, 1024, 2048}) {
    bench->Arg(count);
  }
  bench->Unit(benchmark::kMicrosecond);
}

// A sound graph: one pass and both searches; repair changes nothing.
void BM_CheckSound(benchmark::State& state, bool repair) {
  silenceLog();
  Graph graph;
  graph.nodes = plausibleGraph(static_cast<int32_t>(state.range(0)), 1);
  int32_t passes = 0;
  for (auto _ : state) {
    bool consistent = checkFromScratch(graph, repair, passes);
    if (!consistent) {
      state.SkipWithError("the generated graph should be consistent");
      break;
    }
  }
  state.SetComplexityN(state.range(0));
}

// The damaged graph without repair: one pass up to the first finding near the end.
void BM_CheckDamaged(benchmark::State& state) {
  silenceLog();
  Graph graph;
  graph.nodes = damagedGraph(static_cast<int32_t>(state.range(0)));
  int32_t passes = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(checkFromScratch(graph, false, passes));
  }
}

// The damaged graph with repair: 65 passes, then the check gives up.
void BM_RepairDamaged(benchmark::State& state) {
  silenceLog();
  const std::vector<Node> damaged = damagedGraph(static_cast<int32_t>(state.range(0)));
  Graph graph;
  int32_t passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    graph.nodes = damaged;
    state.ResumeTiming();
    benchmark::DoNotOptimize(checkFromScratch(graph, true, passes));
  }
  if (passes != 65) {
    state.SkipWithError("the damaged graph should use all 65 passes");
  }
  state.counters["passes"] = passes;
}

}  // namespace

BENCHMARK_CAPTURE(BM_CheckSound, check, false)->Apply(setSizes);
BENCHMARK_CAPTURE(BM_CheckSound, repair, true)->Apply(setSizes);
BENCHMARK(BM_CheckDamaged)->Apply(setSizes);
BENCHMARK(BM_RepairDamaged)->Apply(setSizes);

BENCHMARK_MAIN();
