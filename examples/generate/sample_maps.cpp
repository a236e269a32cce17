/*
 * Writes sample inputs and benchmark corpora into a directory. Each PWF map is generated from a
 * seed, damaged by a share of its used links and saved, while graph samples go through the graph
 * saver. Every writer stops at the first file that fails and returns false, leaving the earlier
 * files in place.
 */
#include "examples/generate/sample_maps.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "examples/generate/grid_maps.h"
#include "examples/generate/map_builder.h"
#include "examples/generate/map_damage.h"
#include "examples/generate/map_files.h"
#include "examples/generate/stacked_plan.h"

namespace mapgen {

namespace {

const char kAuthor[] = "Orvo Sample Team";

// True only if both the write and the close succeeded.
bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

// sharePercent is a percentage of the used link slots, and 0.0 leaves the map clean. The one seed
// drives both generation and damage, so repeated calls write identical files.
bool writeDamagedPwf(const std::string& directory, const std::string& name, int nodes,
                     uint64_t seed, double sharePercent) {
  std::vector<Node> map = generateMap(nodes, seed);
  damageMap(map, faultsForShare(map, sharePercent), seed);
  return writePwfFile(directory + "/" + name + ".pwf", map, name, kAuthor);
}

// Zero-pads the index to four digits, so prefix "map" and index 7 give map0007.
std::string corpusName(const char* prefix, int index) {
  char name[32];
  std::snprintf(name, sizeof(name), "%s%04d", prefix, index);
  return name;
}

}  // namespace

bool writeSampleMaps(const std::string& directory) {
  // The repairable map keeps its faults well inside what the repair mends in
  // one conversion; the broken one has several times that many.
  return writeDamagedPwf(directory, "consistent", 180, 1, 0.0) &&
         writeDamagedPwf(directory, "needs-repair", 240, 2, 1.0) &&
         writeDamagedPwf(directory, "broken", 150, 3, 15.0) &&
         writeText(directory + "/not-a-waypoint-file.pwf",
                   "This text file only pretends to be a PWF waypoint file.\n") &&
         writeGraphFile(directory, "sample.graph", generateMap(600, 4), kAuthor) &&
         writeGraphFile(directory, "stacked.graph", generateStackedMap(240, 5), kAuthor);
}

bool writeMapCorpus(const std::string& directory, int count, int nodes) {
  for (int index = 0; index < count; ++index) {
    // Shares of 0.2 to 0.8 percent: a few dozen faults at most on 1024 nodes.
    double share = index % 3 == 0 ? 0.0 : 0.2 + 0.1 * (index % 7);
    std::string name = corpusName("map", index);
    // Seeds start at 1, so map0000 is generated from seed 1.
    if (!writeDamagedPwf(directory, name, nodes, static_cast<uint64_t>(index) + 1, share)) {
      return false;
    }
  }
  return true;
}

bool writeGridCorpus(const std::string& directory, int count, int nodes) {
  for (int index = 0; index < count; ++index) {
    std::string name = corpusName("grid", index);
    // Grid maps are written without any damage.
    if (!writePwfFile(directory + "/" + name + ".pwf", jitteredGrid(nodes, index), name, kAuthor)) {
      return false;
    }
  }
  return true;
}

}  // namespace mapgen
