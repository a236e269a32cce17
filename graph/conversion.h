// One file into another: PWF to graph (checked, repaired, thinned) and back.
#pragma once

class Nodix;

void convertPwfToGraph(Nodix& graph, const char* pwfPath, const char* outputDirectory);
bool convertGraphToPwf(Nodix& graph, const char* graphPath, const char* outputDirectory);
