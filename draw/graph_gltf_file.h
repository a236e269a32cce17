// 3D models of graphs as binary glTF files (".glb") beside the graphs they
// show.
#pragma once

#include <vector>

#include "core/diagnostics.h"
#include "core/status.h"
#include "draw/graph_svg.h"
#include "graph/node.h"

// Writes the model of `nodes` (and `overlay`, which may be null) as
// "directory/fileName" (fileName alone when absolute), replacing an older
// file only once the new one is complete. A failure is also a diagnostic at
// "ERROR" in `log`, worded as pictureFailureText (draw/graph_svg_file.h) has
// it.
Status saveGraphGltf(const char* directory, const char* fileName, const std::vector<Node>& nodes,
                     const SvgOverlay* overlay, DiagnosticSink& log);
