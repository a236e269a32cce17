// STUB until the consistency check lands.
#include "app/nodix.h"
bool Nodix::checkNodes(bool) { return false; }
void Nodix::deleteNode(int32_t) {}
