#include "examples/generate/map_check.h"

#include "app/nodix.h"
#include "core/logger.h"

namespace mapgen {

CheckOutcome checkMap(const std::vector<Node>& nodes, bool repair) {
  CheckOutcome outcome;
  // No log file: the diagnostics only reach the callback.
  Logger::instance().initialize("", 0, [&](const char* text) { outcome.messages.push_back(text); });
  Nodix graph;
  graph.nodes = nodes;
  outcome.consistent = graph.checkNodes(repair);
  Logger::instance().initialize("", 0, nullptr);
  outcome.passes = graph.checkPasses;
  outcome.nodes = graph.nodes;
  return outcome;
}

}  // namespace mapgen
