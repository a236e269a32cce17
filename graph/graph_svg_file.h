// Pictures of graphs as files beside the graphs they show.
#pragma once

#include <vector>

#include "core/diagnostics.h"
#include "graph/graph_svg.h"
#include "graph/node.h"

// Writes the picture of `nodes` (and `overlay`, which may be null) as
// "directory/fileName", replacing an older file only once the new one is
// complete. False after a diagnostic at "ERROR" that says why.
bool saveGraphSvg(const char* directory, const char* fileName, const std::vector<Node>& nodes,
                  const SvgOverlay* overlay, DiagnosticSink& log);
