// Pictures of graphs as files beside the graphs they show, whatever their
// format: the file is replaced only once the new one is complete, and a
// failure says which step failed and why.
#pragma once

#include <functional>
#include <string>

#include "core/diagnostics.h"
#include "core/status.h"
#include "draw/svg_text.h"

// Writes the picture's text into the sink it is given; false when the sink
// refused a piece.
using PictureWriter = std::function<bool(const TextSink& sink)>;

// Writes "directory/fileName" (fileName alone when absolute) through `draw`.
// `kind` names the file in the messages ("picture", "viewer"); `nodeCount`
// goes into the log's line for a saved file. A failure is also a diagnostic
// at "ERROR" in `log`, which ends with the system's text in brackets.
Status savePictureFile(const char* directory, const char* fileName, const char* kind,
                       int nodeCount, const PictureWriter& draw, DiagnosticSink& log);

// The words of the log's line for a picture that could not be written, which
// the console repeats: the failure's own words and, in brackets, the system's
// text or "write failed" when the system gave none.
std::string pictureFailureText(const Status& failure);

// The failure `what` of a picture file, logged as above. `error` is the errno
// taken where the step failed; 0 when the system gave none, as a short
// fwrite may.
Status pictureFailure(const std::string& what, int error, DiagnosticSink& log);
