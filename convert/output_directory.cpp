/*
 * Walks a directory path from the top down and stops at the first component that cannot serve as a
 * directory. In Make mode a missing component is made and the walk goes on; in Probe mode it is
 * made only to learn whether the system refuses, then removed and reported missing.
 */
#include "convert/output_directory.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/local_path.h"

namespace fs = std::filesystem;

namespace {

enum class Missing { Make, Probe };

// The errno value of a file-system error code, for the system's text.
Status systemFailure(const std::string& what, const std::error_code& error) {
  const std::error_condition condition = error.default_error_condition();
  // Only a generic-category condition carries an errno value; any other is reported as EIO with
  // its own message kept.
  const int value = condition.category() == std::generic_category() ? condition.value() : EIO;
  return Status::systemFailure(what, value, error.message());
}

// Makes one missing directory whose parent exists; a probe takes it away
// again and reports it missing.
Status makeMissing(const fs::path& directory, const std::string& shown, Missing missing) {
  std::error_code error;
  // A false result with no error means the directory already exists, which counts as success.
  if (!fs::create_directory(directory, error) && error) {
    return systemFailure("unable to create the directory " + shown, error);
  }
  if (missing == Missing::Make) {
    return Status();
  }
  fs::remove(directory, error);
  return Status::systemFailure("the directory " + shown + " does not exist", ENOENT);
}

// One directory of a path whose directories above it exist.
Status checkOne(const fs::path& directory, Missing missing) {
  const std::string shown = utf8Path(directory);
  std::error_code error;
  // symlink_status looks at the name itself, so a link is seen as a link before status follows it;
  // a dangling link is thus told apart from a missing name.
  const fs::file_status own = fs::symlink_status(directory, error);
  if (own.type() == fs::file_type::not_found) {
    return makeMissing(directory, shown, missing);
  }
  const fs::file_status followed = fs::status(directory, error);
  if (own.type() == fs::file_type::symlink && followed.type() == fs::file_type::not_found) {
    return systemFailure("the link " + shown + " points to a missing target", error);
  }
  if (followed.type() != fs::file_type::directory) {
    return Status::systemFailure("unable to use " + shown + " as a directory", ENOTDIR);
  }
  return Status();
}

Status walk(const std::string& directory, Missing missing) {
  fs::path reached;
  for (const fs::path& part : nativePath(directory)) {
    reached /= part;
    // Empty parts, from a trailing separator, and the root are skipped: the root is never made or
    // checked.
    if (part.empty() || reached == reached.root_path()) {
      continue;
    }
    Status checked = checkOne(reached, missing);
    if (!checked.ok()) {
      return checked;
    }
  }
  return Status();
}

}  // namespace

Status makeOutputDirectory(const std::string& directory) {
  return walk(directory, Missing::Make);
}

Status missingDirectoryReason(const std::string& directory) {
  return walk(directory, Missing::Probe);
}
