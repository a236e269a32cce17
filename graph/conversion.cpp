// STUB until the conversions land.
#include "graph/conversion.h"
void convertPwfToGraph(Nodix&, const char*, const char*) {}
bool convertGraphToPwf(Nodix&, const char*, const char*) { return false; }
