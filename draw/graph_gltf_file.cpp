#include "draw/graph_gltf_file.h"

#include <optional>
#include <string>

#include "draw/glb_container.h"
#include "draw/graph_gltf.h"
#include "draw/picture_file.h"

Status saveGraphGltf(const char* directory, const char* fileName, const std::vector<Node>& nodes,
                     const SvgOverlay* overlay, DiagnosticSink& log) {
  const GltfModel model = graphGltfModel(nodes, overlay);
  // At most 2048 nodes and their changes make a few megabytes; the check
  // stands for the lengths the container can hold.
  const std::optional<std::string> bytes =
      glbFileBytes(model.json("navigation graph"), model.binary());
  if (!bytes) {
    return pictureFailure(std::string("Unable to write 3D model ") + fileName + ": too large", 0,
                          log);
  }
  return savePictureFile(
      directory, fileName, "3D model", static_cast<int>(nodes.size()),
      [&](const TextSink& sink) { return sink(bytes->data(), bytes->size()); }, log);
}
