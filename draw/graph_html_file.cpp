/*
 * Saves the viewer page through savePictureFile, whose callback hands writeGraphHtml a sink;
 * "viewer" names the file kind in failure messages.
 */
#include "draw/graph_html_file.h"

Status saveGraphHtml(const char* directory, const char* fileName, const std::vector<Node>& nodes,
                     const GraphPageTitle& title, const SvgOverlay* overlay, DiagnosticSink& log) {
  return savePictureFile(
      directory, fileName, "viewer", static_cast<int>(nodes.size()),
      [&](const TextSink& sink) { return writeGraphHtml(nodes, title, overlay, sink); }, log);
}
