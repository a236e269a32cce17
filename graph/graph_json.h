// The JSON companion file of a saved graph: an export for people and other
// tools, never read back. Its text is fixed to the byte, so two saves of the
// same graph always produce the same file.
#pragma once

#include <string>
#include <vector>

#include "graph/graph_header.h"
#include "graph/node.h"

// Writes "<directory>/<fileName>.json". A file that cannot be opened, or whose
// path is too long to be formed whole, is skipped without a word: the graph
// file it accompanies is what matters.
void writeGraphJson(const char* fileName, const char* directory, const GraphHeader& header,
                    const std::vector<Node>& nodes, const ExtenHeader* exten);

// The whole document as writeGraphJson writes it. Without an extension record
// the "exten" object holds empty texts.
std::string graphJsonText(const GraphHeader& header, const std::vector<Node>& nodes,
                          const ExtenHeader* exten);

// A single-precision value as the document writes it: the shortest digits that
// read back as the same float, in plain form when that takes at most nine
// characters, else in scientific form; "nan", "inf" and "-inf" otherwise.
std::string formatJsonFloat(float value);
