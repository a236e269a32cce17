// What one run of check, repair and thinning over a graph carries from call
// to call: where its diagnostics go, how many check passes it has made, and
// what it changed.
#pragma once

#include <cstdint>
#include <vector>

#include "core/diagnostics.h"
#include "repair/graph_changes.h"
#include "graph/node.h"

// The removed and repaired links' positions are kept up to date as later
// repairs delete nodes, so they are those of the graph as it ends up; a link
// whose end was deleted afterwards is dropped from the list.
class RepairSession {
 public:
  explicit RepairSession(DiagnosticSink& log) : log_(log) {}

  DiagnosticSink& log() { return log_; }

  // Passes made by checkNodes; a repair that never converges ends once it
  // passes the limit. The caller resets it where a new piece of work begins.
  int32_t checkPasses = 0;

  void noteDeletedNode(int32_t index, const Vec3& origin);
  void noteRemovedLink(int32_t from, int32_t to);
  // A link of the node at `from` that held `target` and was cleared.
  void noteRepairedLink(int32_t from, int32_t target);

  const std::vector<DeletedNode>& deletedNodes() const { return deletedNodes_; }
  const std::vector<RemovedLink>& removedLinks() const { return removedLinks_; }
  const std::vector<RepairedLink>& repairedLinks() const { return repairedLinks_; }
  // Forgets the removed links, for a caller that undoes the thinning.
  void forgetRemovedLinks() { removedLinks_.clear(); }

 private:
  DiagnosticSink& log_;
  std::vector<DeletedNode> deletedNodes_;
  std::vector<RemovedLink> removedLinks_;
  std::vector<RepairedLink> repairedLinks_;
  // The numbers as read of the nodes deleted so far, in ascending order.
  std::vector<int32_t> deletedNumbers_;
};
