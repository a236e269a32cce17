/*
 * Writes up to three pictures of a converted graph beside the graph file: an SVG drawing, an HTML
 * viewer and a binary glTF model. All three carry one overlay built from the repair session: the
 * links removed, the nodes deleted and the links repaired. Each function builds its own overlay,
 * names the output file from graphName and returns the writer's Status, passing the diagnostic
 * sink through.
 */
#include "convert/conversion_picture.h"

#include "convert/file_names.h"
#include "draw/graph_html_file.h"
#include "draw/graph_gltf_file.h"
#include "draw/graph_svg_file.h"

// Fields are filled by position, in the order removedLinks, deletedNodes, repairedLinks.
SvgOverlay overlayOfChanges(const RepairSession& changes) {
  return SvgOverlay{changes.removedLinks(), changes.deletedNodes(), changes.repairedLinks()};
}

Status drawConvertedGraph(const Graph& graph, const RepairSession& changes,
                          const std::string& directory, const std::string& graphName,
                          DiagnosticSink& log) {
  const SvgOverlay overlay = overlayOfChanges(changes);
  // The SVG caption carries graphName as given, while the viewer's title at the next function uses
  // only fileNameOf(graphName).
  return saveGraphSvg(directory.c_str(), pictureNameForGraph(graphName).c_str(), graph.nodes,
                      &overlay, SvgCaption{graphName, graph.author}, log);
}

Status viewConvertedGraph(const Graph& graph, const RepairSession& changes,
                          const std::string& directory, const std::string& graphName,
                          DiagnosticSink& log) {
  const SvgOverlay overlay = overlayOfChanges(changes);
  const GraphPageTitle title{fileNameOf(graphName), graph.author};
  return saveGraphHtml(directory.c_str(), viewerNameForGraph(graphName).c_str(), graph.nodes,
                       title, &overlay, log);
}

// Takes bare nodes instead of a Graph, and passes no caption or title to the model writer.
Status modelConvertedGraph(const std::vector<Node>& nodes, const RepairSession& changes,
                           const std::string& directory, const std::string& graphName,
                           DiagnosticSink& log) {
  const SvgOverlay overlay = overlayOfChanges(changes);
  return saveGraphGltf(directory.c_str(), modelNameForGraph(graphName).c_str(), nodes, &overlay,
                       log);
}
