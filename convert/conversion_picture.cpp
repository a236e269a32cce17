#include "convert/conversion_picture.h"

#include "convert/file_names.h"
#include "graph/graph_svg_file.h"

SvgOverlay overlayOfChanges(const RepairSession& changes) {
  SvgOverlay overlay;
  overlay.removedLinks.reserve(changes.removedLinks().size());
  for (const RemovedLink& link : changes.removedLinks()) {
    overlay.removedLinks.push_back({link.from, link.to});
  }
  overlay.deletedNodes.reserve(changes.deletedNodes().size());
  for (const DeletedNode& node : changes.deletedNodes()) {
    overlay.deletedNodes.push_back({node.index, node.origin});
  }
  return overlay;
}

bool drawConvertedGraph(const std::vector<Node>& nodes, const RepairSession& changes,
                        const std::string& directory, const std::string& graphName,
                        DiagnosticSink& log) {
  const SvgOverlay overlay = overlayOfChanges(changes);
  return saveGraphSvg(directory.c_str(), pictureNameForGraph(graphName).c_str(), nodes, &overlay,
                      log);
}
