#pragma once

class Nodix;

// Loads a graph file into `graph` and, with check set, answers whether its
// nodes pass the consistency check.
bool loadAndCheckGraph(Nodix& graph, bool check, const char* fileName, const char* directory);
