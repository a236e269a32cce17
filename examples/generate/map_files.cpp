/*
 * Turns a generated node list into files on disk. A PWF file is laid out by the byte-level fixture
 * builders. A compressed graph file goes through the program's own saver, with an extension header
 * that carries the author.
 */
#include "examples/generate/map_files.h"

#include <fstream>

#include "examples/generate/waypoint_bytes.h"
#include "graph/graph.h"
#include "graph/graph_file.h"
#include "graph/graph_header.h"
#include "repair/camp_directions.h"

namespace mapgen {

bool writePwfFile(const std::string& path, const std::vector<Node>& nodes,
                  const std::string& mapName, const std::string& author) {
  fixture::PwfHeaderFields header;
  header.mapName = mapName;
  header.author = author;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << fixture::pwfFileBytes(nodes, header);
  out.close();
  // The stream state after close() reports whether any write or the close itself failed.
  return static_cast<bool>(out);
}

bool writeGraphFile(const std::string& directory, const std::string& fileName,
                    const std::vector<Node>& nodes, const std::string& author) {
  Graph graph;
  graph.nodes = nodes;
  // Only the copy in graph is repaired, so the caller's nodes keep their two camp points.
  for (Node& node : graph.nodes) repairCampDirections(node);
  const ExtenHeader exten = extensionWithAuthor(author);
  return saveGraphFile(graph, directory.c_str(), fileName.c_str(),
                       GraphOption::Compressed | GraphOption::Exten, &exten)
      .ok();
}

}  // namespace mapgen
