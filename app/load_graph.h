#pragma once

#include "graph/graph.h"

// Loads "directory/fileName" into `graph` (nodes, header, author) and answers
// whether the load succeeded; with check set, whether it succeeded and its
// nodes also pass the consistency check without repair.
bool loadAndCheckGraph(Graph& graph, bool check, const char* fileName, const char* directory);
