// The viewer's page as a file beside the graph it shows.
#pragma once

#include <vector>

#include "core/diagnostics.h"
#include "core/status.h"
#include "draw/graph_html.h"
#include "draw/picture_file.h"
#include "graph/node.h"

// Writes the page of `nodes` (and `overlay`, which may be null) as
// "directory/fileName", as saveGraphSvg writes a picture.
Status saveGraphHtml(const char* directory, const char* fileName, const std::vector<Node>& nodes,
                     const GraphPageTitle& title, const SvgOverlay* overlay, DiagnosticSink& log);
