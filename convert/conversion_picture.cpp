#include "convert/conversion_picture.h"

#include <cstring>

#include "convert/file_names.h"
#include "graph/graph_svg_file.h"

namespace {

// saveGraphSvg says why it failed only in its "ERROR" diagnostic; until it
// returns a Status of its own, this keeps that line of the one call as the
// failure's words while the log hears everything as before.
class PictureDiagnostics : public DiagnosticSink {
 public:
  explicit PictureDiagnostics(DiagnosticSink& log) : log_(log) {}

  void write(const char* level, const char* message) override {
    if (std::strcmp(level, kLevelError) == 0) {
      failure_ = Status::failure(message);
    }
    log_.write(level, message);
  }

  Status failure() const {
    return failure_.ok() ? Status::failure("unable to write the picture") : failure_;
  }

 private:
  DiagnosticSink& log_;
  Status failure_;
};

}  // namespace

SvgOverlay overlayOfChanges(const RepairSession& changes) {
  return SvgOverlay{changes.removedLinks(), changes.deletedNodes()};
}

Status savePicture(const std::string& directory, const std::string& fileName,
                   const std::vector<Node>& nodes, const SvgOverlay* overlay,
                   DiagnosticSink& log) {
  PictureDiagnostics picture(log);
  if (!saveGraphSvg(directory.c_str(), fileName.c_str(), nodes, overlay, picture)) {
    return picture.failure();
  }
  return Status();
}

Status drawConvertedGraph(const std::vector<Node>& nodes, const RepairSession& changes,
                          const std::string& directory, const std::string& graphName,
                          DiagnosticSink& log) {
  const SvgOverlay overlay = overlayOfChanges(changes);
  return savePicture(directory, pictureNameForGraph(graphName), nodes, &overlay, log);
}
