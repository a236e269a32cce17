/*
 * Converts between UTF-8 names and std::filesystem paths, and answers questions about a name:
 * whether it is absolute, how to join it, whether something already occupies it, and why an
 * operation on it failed. The predicates work through nativePath, InputFile and the platform
 * layer.
 */
#include "core/local_path.h"

#include <system_error>
#include <utility>

#include "core/input_file.h"
#include "core/platform.h"

namespace fs = std::filesystem;

fs::path nativePath(const std::string& utf8) { return fs::u8path(utf8); }

std::string utf8Path(const fs::path& path) { return path.u8string(); }

bool isAbsolutePath(const std::string& path) {
  // A leading separator makes a name absolute everywhere; which characters count as separators is
  // left to platform::isSeparator.
  if (!path.empty() && platform::isSeparator(path[0])) {
    return true;
  }
  // A letter followed by a colon, as in "c:x", counts only where the platform has drive names;
  // "1:x" fails the letter test.
  return platform::hasDriveNames() && path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string joinPath(const std::string& directory, const std::string& name) {
  return isAbsolutePath(name) ? name : directory + "/" + name;
}

bool opensForReading(const std::string& path) { return InputFile(path).isOpen(); }

bool pathTaken(const std::string& path) {
  // A successful open settles it at once. symlink_status does not follow links, so a link whose
  // target is gone, or an entry this user cannot read, still counts.
  if (opensForReading(path)) {
    return true;
  }
  std::error_code error;
  return fs::symlink_status(nativePath(path), error).type() != fs::file_type::not_found;
}

bool isFifoOrSocket(fs::file_type type) {
  return type == fs::file_type::fifo || type == fs::file_type::socket;
}

bool isFifoOrSocket(const std::string& path) {
  std::error_code error;
  // Unlike pathTaken, this follows links, so a link to a FIFO is reported as well.
  return isFifoOrSocket(fs::status(nativePath(path), error).type());
}

std::string fileFailureReason(const std::string& path, int error) {
  if (isFifoOrSocket(path)) {
    return "it is a FIFO or a socket";
  }
  return platform::describeError(error);
}

Status fileFailure(std::string what, const std::string& path, int error) {
  return Status::systemFailure(std::move(what), error, fileFailureReason(path, error));
}
