// One file into another: PWF to graph (checked, repaired, thinned) and back.
#pragma once

#include <string>

class Nodix;

// Converts one PWF file into a graph file in outputDirectory, printing the
// outcome and counting it in the summary counters of `graph`.
void convertPwfToGraph(Nodix& graph, const char* pwfPath, const char* outputDirectory);

// Converts one graph file (relative to the current directory) into a PWF file
// in outputDirectory. Always false: callers judge by the printed outcome.
bool convertGraphToPwf(Nodix& graph, const char* graphPath, const char* outputDirectory);

// "maps/map1.pwf" -> "maps/map1.graph". Only the file name's own extension is
// replaced; a path whose file name has none gets ".graph" appended.
std::string graphNameForPwf(const std::string& pwfPath);

// Every "graph" in the path becomes "pwf": "maps/map1.graph" -> "maps/map1.pwf".
std::string pwfNameForGraph(const std::string& graphPath);
