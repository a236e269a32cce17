// Pictures of graphs as files beside the graphs they show.
#pragma once

#include <vector>

#include "core/diagnostics.h"
#include "core/status.h"
#include "draw/graph_svg.h"
#include "draw/picture_file.h"
#include "graph/node.h"

// Writes the picture of `nodes` (and `overlay`, which may be null) as
// "directory/fileName" (fileName alone when absolute), replacing an older
// file only once the new one is complete. A failure is also a diagnostic at
// "ERROR" in `log`, which ends with the system's text in brackets.
Status saveGraphSvg(const char* directory, const char* fileName, const std::vector<Node>& nodes,
                    const SvgOverlay* overlay, const SvgCaption& caption, DiagnosticSink& log);
