#include "graph/graph_svg_file.h"

#include <cerrno>
#include <string>

#include "core/local_path.h"
#include "core/platform.h"
#include "core/replacing_file.h"

namespace {

std::string systemError(int error) {
  return error != 0 ? platform::describeError(error) : "write failed";
}

}  // namespace

bool saveGraphSvg(const char* directory, const char* fileName, const std::vector<Node>& nodes,
                  const SvgOverlay* overlay, DiagnosticSink& log) {
  // Binary: the picture is the same bytes on every platform.
  ReplacingFile file(joinPath(directory, fileName), FileMode::Binary);
  if (!file.open()) {
    log.message(kLevelError, "Unable to open picture %s for writing (%s).", fileName,
                systemError(errno).c_str());
    return false;
  }
  errno = 0;
  if (!writeGraphSvg(nodes, overlay, file.stream()) || !file.commit()) {
    log.message(kLevelError, "Unable to write picture %s (%s).", fileName,
                systemError(errno).c_str());
    return false;
  }
  log.message(kLevelInfo, "Saved picture %s (%d nodes).", fileName,
              static_cast<int>(nodes.size()));
  return true;
}
