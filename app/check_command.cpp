// STUB: this command is not built yet.
#include "app/nodix.h"
int Nodix::checkGraph(const std::string&) { return kExitFailure; }
int Nodix::infoGraph(const std::string&) { return kExitFailure; }
