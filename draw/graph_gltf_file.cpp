#include "draw/graph_gltf_file.h"

#include <cerrno>
#include <optional>
#include <string>

#include "core/local_path.h"
#include "core/replacing_file.h"
#include "draw/glb_container.h"
#include "draw/graph_gltf.h"
#include "draw/graph_svg_file.h"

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
  ReplacingFile file(joinPath(directory, fileName), FileMode::Binary);
  if (!file.open()) {
    return pictureFailure(std::string("Unable to open 3D model ") + fileName + " for writing",
                          errno, log);
  }
  // A short write may leave errno as it was; a stale value must not pass
  // for its reason.
  errno = 0;
  if (!file.write(bytes->data(), bytes->size()) || !file.commit()) {
    return pictureFailure(std::string("Unable to write 3D model ") + fileName, errno, log);
  }
  log.message(kLevelInfo, "Saved 3D model %s (%d nodes).", fileName,
              static_cast<int>(nodes.size()));
  return Status();
}
