// STUB: this command is not built yet.
#include "app/nodix.h"
int Nodix::downloadGraph(const std::string&) { return kExitFailure; }
int Nodix::uploadGraph(const std::string&) { return kExitFailure; }
