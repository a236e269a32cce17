// The graph as the viewer's script reads it: one JSON object, written to sit
// inside the page's <script> element.
#pragma once

#include <string_view>
#include <vector>

#include "draw/graph_html.h"
#include "draw/svg_text.h"
#include "graph/node.h"

// The object, in these keys:
//   "file", "author": texts of the title;
//   "floors": [[low, high], ...] from the lowest floor up;
//   "nodes": one array per node: [x, y, z, flags, radius, number, floor,
//     cut off (0 or 1), [to, flags, distance, ...] three numbers a used link
//     slot, [start x, y, z, end x, y, z]];
//   "changes": null, or {"removedLinks": [from, to, ...], "deletedNodes":
//     [[index, x, y, z], ...]}.
// A number that is not finite is null. No '<' appears in the text, so it
// cannot end the element it sits in.
void writeViewerData(SvgText& out, const std::vector<Node>& nodes, const GraphPageTitle& title,
                     const SvgOverlay* overlay);

// `text` as a JSON string with its quotes, ill-formed UTF-8 replaced and
// every '<' escaped.
std::string pageJsonString(std::string_view text);
