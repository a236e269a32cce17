// The JSON companion file of a saved graph: an export for people and other
// tools, never read back. Its text is fixed to the byte, so two saves of the
// same graph always produce the same file.
#pragma once

#include <string>
#include <vector>

#include "core/status.h"
#include "graph/graph_header.h"
#include "graph/node.h"

// "<directory>/<fileName>.json": where the companion of a graph file goes.
std::string graphJsonPath(const char* directory, const char* fileName);

// Writes the companion at graphJsonPath(), replacing an older one only once
// the new one is complete. A failure says which step failed and the system's
// reason (ENAMETOOLONG for a path too long to be formed whole); the caller
// decides what to say, since the graph file it accompanies is what matters.
Status writeGraphJson(const char* fileName, const char* directory, const GraphHeader& header,
                      const std::vector<Node>& nodes, const ExtenHeader* exten);

// The whole document as writeGraphJson writes it. Without an extension record
// the "exten" object holds empty texts.
std::string graphJsonText(const GraphHeader& header, const std::vector<Node>& nodes,
                          const ExtenHeader* exten);

// A single-precision value as the document writes it: the shortest digits that
// read back as the same float, in plain form when that takes at most nine
// characters, else in scientific form; "nan", "inf" and "-inf" otherwise.
std::string formatJsonFloat(float value);
