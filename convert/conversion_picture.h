// The picture a conversion draws of the graph it saved: the graph itself, the
// links the thinning took out, the links the repair cleared and the nodes it
// deleted.
#pragma once

#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/status.h"
#include "draw/graph_svg.h"
#include "graph/graph.h"
#include "graph/node.h"
#include "repair/repair_session.h"

// What a repair session changed, in the terms of the picture.
SvgOverlay overlayOfChanges(const RepairSession& changes);

// Writes the picture of `graph` beside "directory/graphName", titled with
// that name and the graph's author. A failure is also a diagnostic at
// "ERROR".
Status drawConvertedGraph(const Graph& graph, const RepairSession& changes,
                          const std::string& directory, const std::string& graphName,
                          DiagnosticSink& log);

// The same for the HTML viewer of `graph`, titled with its file name and author.
Status viewConvertedGraph(const Graph& graph, const RepairSession& changes,
                          const std::string& directory, const std::string& graphName,
                          DiagnosticSink& log);

// The same for the 3D model: the graph and the same changes.
Status modelConvertedGraph(const std::vector<Node>& nodes, const RepairSession& changes,
                           const std::string& directory, const std::string& graphName,
                           DiagnosticSink& log);
