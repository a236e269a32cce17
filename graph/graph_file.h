// Graph files: a GraphHeader, the node array compressed with ULZ, and an
// ExtenHeader behind it when GraphOption::Exten is set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/status.h"
#include "graph/graph.h"
#include "graph/graph_header.h"
#include "graph/node.h"

// Loads "directory/fileName" into graph: header always (zeroed first), nodes
// once the header is accepted, author from the extension header (empty when
// the file has none). displayName names the kind of file in the diagnostics.
// A fileName that is an absolute path is used alone.
// A failure is also logged at "ERROR", and what was read so far stays in
// graph. Its words are those of the diagnostic that names the fault, or
// "unable to open PATH" with the system's reason when the file did not open.
Status loadGraphFile(Graph& graph, const char* directory, const char* fileName,
                     const char* displayName, DiagnosticSink& log);

enum class JsonCompanion { Skip, Write };

// The extension record that carries author, cut to its field; an author that
// fills the field has no closing zero there.
ExtenHeader extensionWithAuthor(const std::string& author);

// Writes graph.nodes (with light and display cleared, also in memory) as
// "directory/fileName" (fileName alone when absolute), replacing an older
// file only once the new one is complete. The extension record is written
// when options has GraphOption::Exten and exten is given. A failure is also
// logged at "ERROR"; when the system refused the file it reads "unable to
// create PATH" or "unable to write PATH" with the system's reason.
// A JSON companion that cannot be written does not fail the save: it costs a
// diagnostic at "WARNING" in the words of companionFailureText, and its
// Status goes to `companion` when that is given (success when the companion
// was written or not asked for).
Status saveGraphFile(Graph& graph, const char* directory, const char* fileName, int32_t options,
                     const ExtenHeader* exten, JsonCompanion json, DiagnosticSink& log,
                     Status* companion = nullptr);

// "NAME: Unable to write the JSON companion PATH (reason)." for a companion
// that could not be written.
std::string companionFailureText(const char* directory, const char* fileName,
                                 const Status& failure);

// The same without a companion and without diagnostics, for tools and test
// fixtures that only need the file.
Status saveGraphFile(Graph& graph, const char* directory, const char* fileName, int32_t options,
                     const ExtenHeader* exten);

// Sizes the array to length nodes with room for a few more behind them, which
// block-copying decompressors may touch.
void sizeNodeArray(std::vector<Node>& nodes, int32_t length);
