#include "app/directory_walk.h"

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

void createDirectoryPath(const std::string& path) {
  std::error_code ignored;
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    fs::create_directory(nativePath(path.substr(0, slash)), ignored);
  }
  fs::create_directory(nativePath(path), ignored);
}
