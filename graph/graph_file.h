// Loading and saving graph files: header, ULZ payload, extension header.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/graph_header.h"
#include "graph/node.h"

class Nodix;

bool loadGraphFile(Nodix& graph, const char* directory, const char* fileName,
                   const char* displayName, char* extensionBuffer);
bool saveGraphFile(Nodix& graph, const char* directory, const char* fileName, int32_t options,
                   const ExtenHeader* exten);
void sizeNodeArray(std::vector<Node>& nodes, int32_t length);
