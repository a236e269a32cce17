// The picture a conversion draws of the graph it saved: the graph itself, the
// links the thinning took out and the nodes the repair deleted.
#pragma once

#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/status.h"
#include "graph/graph_svg.h"
#include "graph/node.h"
#include "repair/repair_session.h"

// What a repair session changed, in the terms of the picture.
SvgOverlay overlayOfChanges(const RepairSession& changes);

// Writes the picture of `nodes` (and `overlay`, which may be null) as
// "directory/fileName". A failure is also logged at "ERROR", in the same
// words.
Status savePicture(const std::string& directory, const std::string& fileName,
                   const std::vector<Node>& nodes, const SvgOverlay* overlay,
                   DiagnosticSink& log);

// Writes the picture of `nodes` beside "directory/graphName". A failure is
// also logged at "ERROR", in the same words.
Status drawConvertedGraph(const std::vector<Node>& nodes, const RepairSession& changes,
                          const std::string& directory, const std::string& graphName,
                          DiagnosticSink& log);
