// Loads arbitrary bytes as a PWF file, saves what loaded and loads it again,
// then runs the whole PWF-to-graph conversion (check, repair, thinning, save,
// reload) on the same bytes. The bytes go through a real file, as the loader
// opens the file itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/nodix.h"
#include "core/logger.h"
#include "graph/conversion.h"
#include "graph/pwf.h"

namespace {

constexpr const char* kInput = "input.pwf";
constexpr const char* kOutput = "out";

// Works inside its own directory, as the conversion of a directory entry does.
void enterFuzzDirectory() {
  const auto path = std::filesystem::temp_directory_path() /
                    ("nodix-fuzz-pwf-" + std::to_string(static_cast<long long>(::getpid())));
  std::filesystem::create_directories(path / kOutput);
  std::filesystem::current_path(path);
}

bool writeInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(kInput, "wb");
  if (file == nullptr) {
    return false;
  }
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

// What loaded must come back byte for byte from a saved copy.
void checkRoundTrip(Nodix& graph, int32_t count) {
  if (graph.nodes.size() != static_cast<size_t>(count)) {
    __builtin_trap();
  }
  // A negative count loads nothing, and an empty file would not load again.
  if (graph.nodes.empty()) {
    return;
  }
  const std::vector<Node> loaded = graph.nodes;
  if (!savePwf(graph, "copy.pwf", kOutput)) {
    __builtin_trap();
  }
  if (loadPwf(graph, "out/copy.pwf") != PwfResult::Ok || graph.nodes.size() != loaded.size() ||
      std::memcmp(graph.nodes.data(), loaded.data(), loaded.size() * sizeof(Node)) != 0) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterFuzzDirectory();
  // The conversion's console messages would drown the fuzzer's own output.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) {
    return 1;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Nodix graph;
  Logger::instance().setDisabled(true);
  if (!writeInput(data, size)) {
    return 0;
  }

  graph.values["fix_camp_dirs"] = "";
  const PwfResult result = loadPwf(graph, kInput);
  if (result == PwfResult::Ok && size >= sizeof(PwfHeader)) {
    PwfHeader header;
    std::memcpy(&header, data, sizeof(header));
    checkRoundTrip(graph, header.count < 0 ? 0 : header.count);
  }

  // The last byte of a PWF file is free data; it picks the options.
  const uint8_t options = size > 0 ? data[size - 1] : 0;
  graph.values["fix_camp_dirs"] = (options & 1) != 0 ? "1" : "";
  graph.values["remove_useless"] = (options & 2) != 0 ? "1" : "";
  convertPwfToGraph(graph, kInput, kOutput);
  return 0;
}
