// The JSON companion file of a saved graph.
#pragma once

#include <vector>

#include "graph/graph_header.h"
#include "graph/node.h"

void writeGraphJson(const char* fileName, const char* directory, const GraphHeader& header,
                    const std::vector<Node>& nodes, const ExtenHeader* exten);
