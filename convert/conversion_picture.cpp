#include "convert/conversion_picture.h"

#include "convert/file_names.h"
#include "draw/graph_gltf_file.h"
#include "draw/graph_svg_file.h"

SvgOverlay overlayOfChanges(const RepairSession& changes) {
  return SvgOverlay{changes.removedLinks(), changes.deletedNodes()};
}

Status drawConvertedGraph(const std::vector<Node>& nodes, const RepairSession& changes,
                          const std::string& directory, const std::string& graphName,
                          DiagnosticSink& log) {
  const SvgOverlay overlay = overlayOfChanges(changes);
  return saveGraphSvg(directory.c_str(), pictureNameForGraph(graphName).c_str(), nodes, &overlay,
                      log);
}

Status modelConvertedGraph(const std::vector<Node>& nodes, const RepairSession& changes,
                           const std::string& directory, const std::string& graphName,
                           DiagnosticSink& log) {
  const SvgOverlay overlay = overlayOfChanges(changes);
  return saveGraphGltf(directory.c_str(), modelNameForGraph(graphName).c_str(), nodes, &overlay,
                       log);
}
