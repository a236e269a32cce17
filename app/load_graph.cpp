// STUB until the check and info commands land.
#include "app/load_graph.h"
bool loadAndCheckGraph(Nodix&, bool, const char*, const char*) { return false; }
