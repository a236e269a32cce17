#pragma once

#include "core/status.h"
#include "graph/graph.h"

// Loads "directory/fileName" into `graph` (nodes, header, author) and answers
// whether the load succeeded; with check set, whether it succeeded and its
// nodes also pass the consistency check without repair.
bool loadAndCheckGraph(Graph& graph, bool check, const char* fileName, const char* directory);

// Loads "directory/fileName" into `graph` as above, without the check; a
// failure carries the loader's last error, the words the JSON line of a
// conversion gives for a graph that does not load.
Status loadGraphWithReason(Graph& graph, const char* fileName, const char* directory);
