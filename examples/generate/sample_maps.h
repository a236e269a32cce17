// The sample data of examples/ and the map corpus of the conversion benchmark.
#pragma once

#include <string>

namespace mapgen {

// Writes the sample files into `directory`: a clean map, one that the
// conversion repairs, one too damaged to repair, a file that is not a
// waypoint file, a graph file, and a graph of two storeys one over the
// other. False when a file could not be written.
bool writeSampleMaps(const std::string& directory);

// Writes `count` PWF maps of `nodes` nodes as mapNNNN.pwf, two of every three
// damaged lightly enough to be repaired. REQUIRES: nodes <= kMaxPwfNodes.
bool writeMapCorpus(const std::string& directory, int count, int nodes);

// The same for the jittered grids.
bool writeGridCorpus(const std::string& directory, int count, int nodes);

}  // namespace mapgen
