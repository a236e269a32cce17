#include "app/directory_walk.h"

#include <cerrno>
#include <exception>
#include <system_error>

#include "core/local_path.h"
#include "core/logger.h"

namespace fs = std::filesystem;

namespace {

// A Windows name that is not valid UTF-16 (a lone surrogate) has no UTF-8
// form; such an entry could not be opened by a UTF-8 name anyway.
bool utf8FileName(const fs::path& path, std::string& name) {
  try {
    name = utf8Path(path.filename());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string displayPath(const fs::path& path) {
  try {
    return utf8Path(path);
  } catch (const std::exception&) {
    return "?";
  }
}

}  // namespace

Status listEntryNames(const fs::path& root, std::vector<std::string>& names) {
  std::error_code ec;
  fs::directory_iterator it(root, ec);
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::string name;
    if (utf8FileName(it->path(), name)) {
      names.push_back(name);
    } else {
      Logger::instance().message(kLevelError, "Skipping an entry of %s: its name has no UTF-8 form.",
                                 displayPath(root).c_str());
    }
  }
  if (ec) {
    return Status::systemFailure("unable to read the directory",
                                 ec.default_error_condition().value(), ec.message());
  }
  return Status();
}

Status createDirectoryPath(const std::string& path) {
  std::error_code ignored;
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    fs::create_directory(nativePath(path.substr(0, slash)), ignored);
  }
  std::error_code made;
  fs::create_directory(nativePath(path), made);
  std::error_code probe;
  if (fs::is_directory(nativePath(path), probe)) {
    return Status();
  }
  return directoryNotMade(path, made);
}

Status directoryNotMade(const std::string& path, const std::error_code& made) {
  // A name taken by a file, or by a link to nothing, leaves mkdir saying
  // only that the name exists; the user needs to know which it is.
  if (!made || made == std::errc::file_exists) {
    std::error_code probe;
    const bool link = fs::is_symlink(fs::symlink_status(nativePath(path), probe));
    return Status::systemFailure("unable to create the directory", ENOTDIR,
                                 link ? "a link to nothing is in the way"
                                      : "a file that is no directory is in the way");
  }
  return Status::systemFailure("unable to create the directory",
                               made.default_error_condition().value(), made.message());
}
