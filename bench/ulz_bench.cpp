// ULZ against LZ4, LZ4 HC, zstd and memcpy on the same node arrays: plausible
// graphs of 256, 1024 and 2048 nodes. Throughput is in bytes of node data per
// second for compression and decompression alike; "ratio" is node bytes over
// compressed bytes. At the end the run prints the goals as ratios:
// ulzDecompress against LZ4_decompress_safe (decoding the streams of both
// LZ4_compress_default and LZ4 HC 9), ulzCompress against LZ4 HC 9.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/graph_generator.h"
#include "graph/ulz.h"

#ifdef NODIX_HAVE_LZ4_ZSTD
#include <lz4.h>
#include <lz4hc.h>
#include <zstd.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;

// The map is static, so each size is generated once per process and shared by every benchmark. An
// entry is only inserted, never erased, so the returned reference stays valid. An empty entry
// means it has not been built yet.
const Bytes& graphBytes(int64_t count) {
  static std::map<int64_t, Bytes> cache;
  Bytes& bytes = cache[count];
  if (bytes.empty()) {
    std::vector<Node> nodes = bench::generateGraph(static_cast<int32_t>(count));
    const auto* raw = reinterpret_cast<const uint8_t*>(nodes.data());
    // The bytes are the raw memory of the Node array, so their count is nodes times sizeof(Node).
    bytes.assign(raw, raw + nodes.size() * sizeof(Node));
  }
  return bytes;
}

// Narrows to the int sizes that the ULZ and LZ4 calls take.
int32_t size32(const Bytes& bytes) { return static_cast<int32_t>(bytes.size()); }

void finish(benchmark::State& state, const Bytes& input, size_t compressedSize) {
  // Both compression and decompression count the uncompressed input, so their MB/s figures share
  // one scale.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(input.size()));
  // For example, 1000 node bytes packed into 250 give a ratio of 4.0; memcpy passes the input size
  // and reports 1.0.
  state.counters["ratio"] = static_cast<double>(input.size()) / static_cast<double>(compressedSize);
}

// ---------------------------------------------------------------------- ULZ

Bytes ulzPacked(const Bytes& input) {
  auto tables = std::make_unique<UlzTables>();
  // The buffer is sized to the worst case, then shrunk to the returned length, so the decoder gets
  // exactly the stream.
  Bytes packed(static_cast<size_t>(ulzCompressBound(size32(input))));
  packed.resize(static_cast<size_t>(ulzCompress(*tables, input.data(), size32(input), packed.data())));
  return packed;
}

void BM_UlzCompress(benchmark::State& state) {
  const Bytes& input = graphBytes(state.range(0));
  // One set of tables and one output buffer are made before the loop and reused, so the loop times
  // compression alone.
  auto tables = std::make_unique<UlzTables>();
  Bytes packed(static_cast<size_t>(ulzCompressBound(size32(input))));
  int32_t size = 0;
  for (auto _ : state) {
    size = ulzCompress(*tables, input.data(), size32(input), packed.data());
    benchmark::DoNotOptimize(size);
    // ClobberMemory forces the writes into packed to count as observed.
    benchmark::ClobberMemory();
  }
  // The size is the last iteration's; every iteration packs the same input.
  finish(state, input, static_cast<size_t>(size));
}

void BM_UlzDecompress(benchmark::State& state) {
  const Bytes& input = graphBytes(state.range(0));
  // The stream is built outside the timed loop.
  const Bytes packed = ulzPacked(input);
  Bytes output(input.size());
  for (auto _ : state) {
    int32_t size = ulzDecompress(packed.data(), size32(packed), output.data(), size32(output));
    benchmark::DoNotOptimize(size);
    benchmark::ClobberMemory();
  }
  // Checked once after timing, on the last decode. An error run is skipped by GoalReporter, so a
  // broken round trip drops out of the goals.
  if (output != input) state.SkipWithError("ULZ round trip differs");
  finish(state, input, packed.size());
}

// ------------------------------------------------------------------ memcpy

void BM_Memcpy(benchmark::State& state) {
  const Bytes& input = graphBytes(state.range(0));
  Bytes output(input.size());
  for (auto _ : state) {
    std::memcpy(output.data(), input.data(), input.size());
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
  finish(state, input, input.size());
}

#ifdef NODIX_HAVE_LZ4_ZSTD
// -------------------------------------------------------------- LZ4, zstd

void BM_Lz4Compress(benchmark::State& state) {
  const Bytes& input = graphBytes(state.range(0));
  // LZ4_compress_default is the fast mode; its stream is decoded in BM_Lz4Decompress.
  Bytes packed(static_cast<size_t>(LZ4_compressBound(size32(input))));
  int size = 0;
  for (auto _ : state) {
    size = LZ4_compress_default(reinterpret_cast<const char*>(input.data()),
                                reinterpret_cast<char*>(packed.data()), size32(input),
                                static_cast<int>(packed.size()));
    benchmark::DoNotOptimize(size);
    benchmark::ClobberMemory();
  }
  finish(state, input, static_cast<size_t>(size));
}

Bytes lz4HcPacked(const Bytes& input) {
  Bytes packed(static_cast<size_t>(LZ4_compressBound(size32(input))));
  packed.resize(static_cast<size_t>(LZ4_compress_HC(reinterpret_cast<const char*>(input.data()),
                                                    reinterpret_cast<char*>(packed.data()),
                                                    size32(input), static_cast<int>(packed.size()),
                                                    9)));
  return packed;
}

void BM_Lz4HcCompress(benchmark::State& state) {
  const Bytes& input = graphBytes(state.range(0));
  Bytes packed(static_cast<size_t>(LZ4_compressBound(size32(input))));
  int size = 0;
  for (auto _ : state) {
    size = LZ4_compress_HC(reinterpret_cast<const char*>(input.data()),
                           reinterpret_cast<char*>(packed.data()), size32(input),
                           static_cast<int>(packed.size()), 9);
    benchmark::DoNotOptimize(size);
    benchmark::ClobberMemory();
  }
  finish(state, input, static_cast<size_t>(size));
}

// Both LZ4 streams go through this one decode loop, so their figures differ only in the stream
// decoded.
void lz4Decompress(benchmark::State& state, const Bytes& input, const Bytes& packed) {
  Bytes output(input.size());
  for (auto _ : state) {
    int size = LZ4_decompress_safe(reinterpret_cast<const char*>(packed.data()),
                                   reinterpret_cast<char*>(output.data()), size32(packed),
                                   size32(output));
    benchmark::DoNotOptimize(size);
    benchmark::ClobberMemory();
  }
  if (output != input) state.SkipWithError("LZ4 round trip differs");
  finish(state, input, packed.size());
}

// Decodes what LZ4_compress_default wrote.
void BM_Lz4Decompress(benchmark::State& state) {
  const Bytes& input = graphBytes(state.range(0));
  Bytes packed(static_cast<size_t>(LZ4_compressBound(size32(input))));
  packed.resize(static_cast<size_t>(LZ4_compress_default(
      reinterpret_cast<const char*>(input.data()), reinterpret_cast<char*>(packed.data()),
      size32(input), static_cast<int>(packed.size()))));
  lz4Decompress(state, input, packed);
}

// Decodes what LZ4 HC 9 wrote: fewer, longer matches, the faster stream.
void BM_Lz4HcDecompress(benchmark::State& state) {
  const Bytes& input = graphBytes(state.range(0));
  lz4Decompress(state, input, lz4HcPacked(input));
}

void BM_ZstdCompress(benchmark::State& state) {
  const Bytes& input = graphBytes(state.range(0));
  Bytes packed(ZSTD_compressBound(input.size()));
  size_t size = 0;
  for (auto _ : state) {
    // zstd runs at level 3 in both its compression and decompression benchmarks.
    size = ZSTD_compress(packed.data(), packed.size(), input.data(), input.size(), 3);
    benchmark::DoNotOptimize(size);
    benchmark::ClobberMemory();
  }
  finish(state, input, size);
}

void BM_ZstdDecompress(benchmark::State& state) {
  const Bytes& input = graphBytes(state.range(0));
  Bytes packed(ZSTD_compressBound(input.size()));
  packed.resize(ZSTD_compress(packed.data(), packed.size(), input.data(), input.size(), 3));
  Bytes output(input.size());
  for (auto _ : state) {
    size_t size = ZSTD_decompress(output.data(), output.size(), packed.data(), packed.size());
    benchmark::DoNotOptimize(size);
    benchmark::ClobberMemory();
  }
  if (output != input) state.SkipWithError("zstd round trip differs");
  finish(state, input, packed.size());
}
#endif

void graphSizes(benchmark::internal::Benchmark* benchmark) {
  // Each size becomes the run name suffix, such as "BM_UlzDecompress/2048", that printGoal looks
  // up.
  benchmark->Arg(256)->Arg(1024)->Arg(2048);
}

BENCHMARK(BM_UlzCompress)->Apply(graphSizes);
BENCHMARK(BM_UlzDecompress)->Apply(graphSizes);
#ifdef NODIX_HAVE_LZ4_ZSTD
BENCHMARK(BM_Lz4Compress)->Apply(graphSizes);
BENCHMARK(BM_Lz4HcCompress)->Apply(graphSizes);
BENCHMARK(BM_Lz4Decompress)->Apply(graphSizes);
BENCHMARK(BM_Lz4HcDecompress)->Apply(graphSizes);
BENCHMARK(BM_ZstdCompress)->Apply(graphSizes);
BENCHMARK(BM_ZstdDecompress)->Apply(graphSizes);
#endif
BENCHMARK(BM_Memcpy)->Apply(graphSizes);

// Shows the usual table and remembers each throughput, to print the goals as
// ratios measured in this very run.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  // Plain text: the figures are meant to be copied into documents and logs.
  GoalReporter() : ConsoleReporter(OO_Tabular) {}

  // With repetitions the median of a benchmark's runs stands for it, whether
  // or not the single runs are reported too.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto rate = run.counters.find("bytes_per_second");
      // Runs that failed, or have no byte rate, are left out of the goals.
      if (run.error_occurred || rate == run.counters.end()) continue;
      const std::string name = run.run_name.str();
      // A median overwrites the single runs reported before it. The flag then stops later single
      // runs of that name from replacing it.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        rates_[name] = rate->second.value;
        medians_[name] = true;
      } else if (run.run_type == Run::RT_Iteration && !medians_[name]) {
        rates_[name] = rate->second.value;
      }
    }
    // Forwarding keeps the usual console table.
    ConsoleReporter::ReportRuns(runs);
  }

  void printGoals() const {
    std::printf("\nGoals (same run, MB/s = 10^6 bytes of node data per second):\n");
    // Each of the three sizes gets three comparisons: decoding against both LZ4 streams with a
    // goal of 0.8, and compression against HC 9 with a goal of 1.0.
    for (const char* size : {"256", "1024", "2048"}) {
      printGoal("ulzDecompress / LZ4 safe (default stream)", "BM_UlzDecompress/",
                "BM_Lz4Decompress/", size, 0.8);
      printGoal("ulzDecompress / LZ4 safe (HC-9 stream)", "BM_UlzDecompress/",
                "BM_Lz4HcDecompress/", size, 0.8);
      printGoal("ulzCompress / LZ4_compress_HC(9)", "BM_UlzCompress/", "BM_Lz4HcCompress/", size,
                1.0);
    }
  }

 private:
  void printGoal(const char* title, const std::string& ours, const std::string& theirs,
                 const std::string& size, double goal) const {
    auto a = rates_.find(ours + size);
    auto b = rates_.find(theirs + size);
    // A missing side prints nothing. That happens when LZ4 is not built in or a filter left a
    // benchmark out. A rate of zero would divide by zero, so it prints nothing too.
    if (a == rates_.end() || b == rates_.end() || b->second <= 0.0) return;
    // For example, 800 MB/s against 1000 MB/s gives 0.80, which meets a 0.8 goal.
    double ratio = a->second / b->second;
    std::printf("  %5s nodes  %-42s %8.1f / %8.1f MB/s = %.2fx (goal >= %.1fx: %s)\n",
                size.c_str(), title, a->second / 1e6, b->second / 1e6, ratio, goal,
                ratio >= goal ? "met" : "MISSED");
  }

  std::map<std::string, double> rates_;
  // Marks names whose rate came from a median.
  std::map<std::string, bool> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Flags that Initialize did not consume end the program with status 1 before any benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The goals print only after all benchmarks have run, once every rate is recorded.
  reporter.printGoals();
  benchmark::Shutdown();
  return 0;
}
