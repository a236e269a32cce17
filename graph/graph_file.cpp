// STUB until graph storage lands.
#include "graph/graph_file.h"
bool loadGraphFile(Nodix&, const char*, const char*, const char*, char*) { return false; }
bool saveGraphFile(Nodix&, const char*, const char*, int32_t, const ExtenHeader*) { return false; }
void sizeNodeArray(std::vector<Node>& nodes, int32_t length) { nodes.resize(length); }
