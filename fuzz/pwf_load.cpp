// Loads arbitrary bytes as a PWF file, saves what loaded and loads it again,
// then runs the whole PWF-to-graph conversion (check, repair, thinning, save,
// reload) on the same bytes. The bytes go through a real file, as the loader
// opens the file itself. The seeds in fuzz/corpus/pwf_load are the sample
// PWF files of examples/, two of them again with the last byte 3 so that both
// options are on: without them a short run never gets past the header.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "convert/conversion.h"
#include "fuzz/scratch_directory.h"
#include "graph/pwf.h"

namespace {

// What loaded must come back byte for byte from a saved copy.
void checkRoundTrip(Graph& graph, int32_t count) {
  if (graph.nodes.size() != static_cast<size_t>(count)) {
    __builtin_trap();
  }
  // A negative count loads nothing, and an empty file would not load again.
  if (graph.nodes.empty()) {
    return;
  }
  const std::vector<Node> loaded = graph.nodes;
  const std::string directory = fuzz::scratchDirectory().string();
  if (!savePwf(graph, "copy.pwf", directory.c_str()).ok()) {
    __builtin_trap();
  }
  const std::string copy = directory + "/copy.pwf";
  if (loadPwf(graph, copy.c_str()).result != PwfResult::Ok || graph.nodes.size() != loaded.size() ||
      std::memcmp(graph.nodes.data(), loaded.data(), loaded.size() * sizeof(Node)) != 0) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::makeScratchDirectory("pwf");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Graph graph;
  const std::string input = (fuzz::scratchDirectory() / "input.pwf").string();
  if (!fuzz::writeScratchFile(input, data, size)) {
    return 0;
  }

  if (loadPwf(graph, input.c_str()).result == PwfResult::Ok && size >= sizeof(PwfHeader)) {
    PwfHeader header;
    std::memcpy(&header, data, sizeof(header));
    checkRoundTrip(graph, header.count < 0 ? 0 : header.count);
  }

  // The last byte of a PWF file is free data; it picks the options.
  const uint8_t options = size > 0 ? data[size - 1] : 0;
  ConversionSettings settings;
  settings.fixCampDirections = (options & 1) != 0;
  settings.removeUselessConnections = (options & 2) != 0;
  // The graph name is the input path with ".graph"; an empty output
  // directory joins it as "//<absolute path>", the same file on POSIX. So the
  // graph is saved and reloaded next to the input, while the current
  // directory, where libFuzzer writes its artifacts, stays as it is.
  RecordedConversion events;
  const ConversionResult result = convertPwfToGraph(graph, input, "", settings, events);
  // The positions of the removed links are those of the graph as saved.
  const int32_t saved = result.nodesSaved;
  for (const RemovedLink& link : result.removedLinks) {
    if (saved > 0 && (link.from < 0 || link.to < 0 || link.from >= saved || link.to >= saved)) {
      __builtin_trap();
    }
  }
  return 0;
}
