// Writes generated navigation maps: the sample data of examples/, single
// maps, and the corpora of the conversion benchmark. The output is
// deterministic: the same command writes the same bytes.
//
//   make_maps examples DIR                 the sample files
//   make_maps map NODES SEED SHARE FILE    one map; SHARE: percent of its links
//                                          broken (0: clean); FILE ends in
//                                          .pwf or .graph
//   make_maps corpus DIR COUNT NODES       COUNT PWF maps, two in three damaged
//   make_maps grid-corpus DIR COUNT NODES  COUNT PWF jittered grids
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "examples/generate/floor_plan.h"
#include "examples/generate/map_builder.h"
#include "examples/generate/map_damage.h"
#include "examples/generate/map_files.h"
#include "examples/generate/sample_maps.h"

namespace {

constexpr int kUsage = 2;

int usage() {
  std::fprintf(stderr,
               "usage: make_maps examples DIR\n"
               "       make_maps map NODES SEED SHARE FILE\n"
               "       make_maps corpus DIR COUNT NODES\n"
               "       make_maps grid-corpus DIR COUNT NODES\n");
  return kUsage;
}

// A whole decimal number in low .. high, or -1.
long number(const char* text, long low, long high) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  return (*text == '\0' || *end != '\0' || value < low || value > high) ? -1 : value;
}

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

int writeOneMap(char** argv) {
  long nodes = number(argv[2], mapgen::kMinMapNodes, kMaxNodes);
  long seed = number(argv[3], 0, 2147483647L);
  char* end = nullptr;
  double share = std::strtod(argv[4], &end);
  std::string file = argv[5];
  bool pwf = endsWith(file, ".pwf");
  if (nodes < 0 || seed < 0 || *end != '\0' || !(share >= 0.0 && share <= 100.0) ||
      !(pwf || endsWith(file, ".graph")) || (pwf && nodes > kMaxPwfNodes)) {
    std::fprintf(stderr,
                 "make_maps: NODES must be %d to %d (%d for PWF), SEED a whole number, SHARE a "
                 "percentage, FILE a .pwf or .graph name\n",
                 mapgen::kMinMapNodes, kMaxNodes, kMaxPwfNodes);
    return kUsage;
  }
  std::vector<Node> map =
      mapgen::generateMap(static_cast<int32_t>(nodes), static_cast<uint64_t>(seed));
  mapgen::DamageCounts damage =
      mapgen::damageMap(map, mapgen::faultsForShare(map, share), static_cast<uint64_t>(seed));
  size_t slash = file.find_last_of('/');
  std::string directory = slash == std::string::npos ? "." : file.substr(0, slash);
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  bool written = pwf ? mapgen::writePwfFile(file, map, name.substr(0, name.size() - 4), "make_maps")
                     : mapgen::writeGraphFile(directory, name, map, "make_maps");
  if (!written) {
    std::fprintf(stderr, "make_maps: cannot write %s\n", file.c_str());
    return 1;
  }
  std::printf(
      "%s: %ld nodes; faults: %d stale links, %d wrong numbers, %d half-linked nodes, "
      "%d lone nodes\n",
      file.c_str(), nodes, damage.outOfRange, damage.wrongNumbers, damage.halfLinks,
      damage.loneNodes);
  return 0;
}

int writeCorpus(char** argv, bool grid) {
  long count = number(argv[3], 1, 100000);
  long nodes = number(argv[4], grid ? 1 : mapgen::kMinMapNodes, kMaxPwfNodes);
  if (count < 0 || nodes < 0) {
    std::fprintf(stderr, "make_maps: COUNT must be positive and NODES %d to %d\n",
                 grid ? 1 : mapgen::kMinMapNodes, kMaxPwfNodes);
    return kUsage;
  }
  bool written =
      grid ? mapgen::writeGridCorpus(argv[2], static_cast<int>(count), static_cast<int>(nodes))
           : mapgen::writeMapCorpus(argv[2], static_cast<int>(count), static_cast<int>(nodes));
  if (!written) std::fprintf(stderr, "make_maps: cannot write into %s\n", argv[2]);
  return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "examples" && argc == 3) {
      if (mapgen::writeSampleMaps(argv[2])) return 0;
      std::fprintf(stderr, "make_maps: cannot write into %s\n", argv[2]);
      return 1;
    }
    if (command == "map" && argc == 6) return writeOneMap(argv);
    if (command == "corpus" && argc == 5) return writeCorpus(argv, false);
    if (command == "grid-corpus" && argc == 5) return writeCorpus(argv, true);
    return usage();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_maps: %s\n", error.what());
    return 1;
  }
}
