// STUB until the JSON export lands.
#include "graph/graph_json.h"
void writeGraphJson(const char*, const char*, const GraphHeader&, const std::vector<Node>&,
                    const ExtenHeader*) {}
