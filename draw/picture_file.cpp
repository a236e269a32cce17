/*
 * Saves a picture through a ReplacingFile in three steps: open, stream the writer's pieces into
 * it, then commit. Each failing step becomes a Status with the errno of that step and an error
 * line in the log. Success logs an info line with the node count.
 */
#include "draw/picture_file.h"

#include <cerrno>
#include <string>

#include "core/local_path.h"
#include "core/replacing_file.h"

Status pictureFailure(const std::string& what, int error, DiagnosticSink& log) {
  const Status status = error != 0 ? Status::systemFailure(what, error) : Status::failure(what);
  log.message(kLevelError, "%s", pictureFailureText(status).c_str());
  return status;
}

std::string pictureFailureText(const Status& failure) {
  const std::string& reason =
      failure.systemText().empty() ? std::string("write failed") : failure.systemText();
  return failure.what() + " (" + reason + ").";
}

Status savePictureFile(const char* directory, const char* fileName, const char* kind,
                       int nodeCount, const PictureWriter& draw, DiagnosticSink& log) {
  // Binary: the picture is the same bytes on every platform.
  ReplacingFile file(joinPath(directory, fileName), FileMode::Binary);
  if (!file.open()) {
    return pictureFailure(std::string("Unable to open ") + kind + ' ' + fileName + " for writing",
                          errno, log);
  }
  int writeError = 0;
  const bool written = draw([&](const char* data, size_t size) {
    if (file.write(data, size)) return true;
    // errno is taken right at the refused write, because later calls such as commit may change it.
    writeError = errno;
    return false;
  });
  if (!written || !file.commit()) {
    return pictureFailure(std::string("Unable to write ") + kind + ' ' + fileName,
                          written ? errno : writeError, log);
  }
  log.message(kLevelInfo, "Saved %s %s (%d nodes).", kind, fileName, nodeCount);
  return Status();
}
