// The documented check, repair and thinning names of the application object,
// forwarded to repair/ with the program's log as their sink.
#include "app/nodix.h"
#include "core/logger.h"
#include "repair/check_nodes.h"
#include "repair/useless_connections.h"

bool Nodix::checkNodes(bool repair) {
  RepairSession session(Logger::instance());
  session.checkPasses = checkPasses;
  const bool consistent = ::checkNodes(*this, repair, session);
  checkPasses = session.checkPasses;
  return consistent;
}

void Nodix::deleteNode(int32_t number) { ::deleteNode(*this, number); }

void Nodix::removeUselessConnections(int32_t position) {
  RepairSession session(Logger::instance());
  ::removeUselessConnections(*this, position, session);
}
