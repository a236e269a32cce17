/*
 * Saves a graph picture through a ReplacingFile: it opens the file, writes the SVG into the file's
 * stream, commits it, and logs one error or info line for the outcome.
 */
#include "graph/graph_svg_file.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "core/replacing_file.h"

namespace {

// Gives the system's words for an errno value; 0 means the failing step set no errno, so a plain
// "write failed" is used instead.
std::string systemError(int error) {
  return error != 0 ? std::error_code(error, std::generic_category()).message() : "write failed";
}

}  // namespace

bool saveGraphSvg(const char* directory, const char* fileName, const std::vector<Node>& nodes,
                  const SvgOverlay* overlay, DiagnosticSink& log) {
  // Binary: the picture is the same bytes on every platform.
  ReplacingFile file(std::string(directory) + "/" + fileName, FileMode::Binary);
  if (!file.open()) {
    log.message(kLevelError, "Unable to open picture %s for writing (%s).", fileName,
                systemError(errno).c_str());
    return false;
  }
  // Cleared so that a writer or commit failure that sets no errno reports "write failed" rather
  // than an older, unrelated error.
  errno = 0;
  // Short-circuit order: commit runs only after the writer succeeded, so a half-written picture
  // never replaces the old file.
  if (!writeGraphSvg(nodes, overlay, file.stream()) || !file.commit()) {
    log.message(kLevelError, "Unable to write picture %s (%s).", fileName,
                systemError(errno).c_str());
    return false;
  }
  log.message(kLevelInfo, "Saved picture %s (%d nodes).", fileName,
              static_cast<int>(nodes.size()));
  return true;
}
