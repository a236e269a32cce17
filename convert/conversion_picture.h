// The picture a conversion draws of the graph it saved: the graph itself, the
// links the thinning took out and the nodes the repair deleted.
#pragma once

#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/status.h"
#include "draw/graph_svg.h"
#include "graph/node.h"
#include "repair/repair_session.h"

// What a repair session changed, in the terms of the picture.
SvgOverlay overlayOfChanges(const RepairSession& changes);

// Writes the picture of `nodes` beside "directory/graphName". A failure is
// also a diagnostic at "ERROR".
Status drawConvertedGraph(const std::vector<Node>& nodes, const RepairSession& changes,
                          const std::string& directory, const std::string& graphName,
                          DiagnosticSink& log);

// The same for the 3D model: the graph and the same changes.
Status modelConvertedGraph(const std::vector<Node>& nodes, const RepairSession& changes,
                           const std::string& directory, const std::string& graphName,
                           DiagnosticSink& log);
