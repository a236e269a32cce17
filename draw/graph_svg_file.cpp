/*
 * Saves the SVG picture through savePictureFile, whose callback hands writeGraphSvg a sink;
 * "picture" names the file kind.
 */
#include "draw/graph_svg_file.h"

Status saveGraphSvg(const char* directory, const char* fileName, const std::vector<Node>& nodes,
                    const SvgOverlay* overlay, const SvgCaption& caption, DiagnosticSink& log) {
  return savePictureFile(
      directory, fileName, "picture", static_cast<int>(nodes.size()),
      [&](const TextSink& sink) { return writeGraphSvg(nodes, overlay, caption, sink); }, log);
}
