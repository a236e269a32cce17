// STUB until useless-connection removal lands.
#include "app/nodix.h"
void Nodix::removeUselessConnections(int32_t) {}
