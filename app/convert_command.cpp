// STUB: this command is not built yet.
#include "app/nodix.h"
int Nodix::convert(const std::string&) { return kExitFailure; }
void Nodix::printSummary() {}
