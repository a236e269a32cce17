// STUB: this command is not built yet.
#include "app/nodix.h"
int Nodix::generateCredits(const std::string&) { return kExitFailure; }
