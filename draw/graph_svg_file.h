// Pictures of graphs as files beside the graphs they show.
#pragma once

#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/status.h"
#include "draw/graph_svg.h"
#include "graph/node.h"

// Writes the picture of `nodes` (and `overlay`, which may be null) as
// "directory/fileName" (fileName alone when absolute), replacing an older
// file only once the new one is complete. A failure is also a diagnostic at
// "ERROR" in `log`, which ends with the system's text in brackets.
Status saveGraphSvg(const char* directory, const char* fileName, const std::vector<Node>& nodes,
                    const SvgOverlay* overlay, DiagnosticSink& log);

// The words of the log's line for a picture that could not be written, which
// the console repeats: the failure's own words and, in brackets, the system's
// text or "write failed" when the system gave none.
std::string pictureFailureText(const Status& failure);

// The failure `what` of a picture file, logged as above. `error` is the errno
// taken where the step failed; 0 when the system gave none, as a short
// fwrite may.
Status pictureFailure(const std::string& what, int error, DiagnosticSink& log);
