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

// Reads one directory; ec tells whether it could not be opened or read whole.
void readDirectory(const fs::path& directory, std::vector<std::string>& names,
                   std::vector<fs::path>& subdirectories, std::error_code& ec) {
  fs::directory_iterator it(directory, ec);
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::string name;
    if (utf8FileName(entry.path(), name)) {
      names.push_back(name);
    } else {
      Logger::instance().message(kLevelError,
                                 "Skipping an entry of %s: its name has no UTF-8 form.",
                                 displayPath(directory).c_str());
    }
    std::error_code statusError;
    // Symbolic links to directories are not followed: no walk runs in circles.
    fs::file_status status = entry.symlink_status(statusError);
    if (!statusError && fs::is_directory(status)) {
      subdirectories.push_back(entry.path());
    }
  }
}

}  // namespace

bool listEntryNames(const fs::path& root, std::vector<std::string>& names, std::string& error) {
  std::vector<fs::path> pending;
  std::error_code ec;
  readDirectory(root, names, pending, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  while (!pending.empty()) {
    fs::path directory = std::move(pending.back());
    pending.pop_back();
    readDirectory(directory, names, pending, ec);
    if (ec) {
      Logger::instance().message(kLevelError, "Unable to read directory %s (%s), skipping it.",
                                 displayPath(directory).c_str(), ec.message().c_str());
      ec.clear();
    }
  }
  return true;
}

void createDirectoryPath(const std::string& path) {
  std::error_code ignored;
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    fs::create_directory(nativePath(path.substr(0, slash)), ignored);
  }
  fs::create_directory(nativePath(path), ignored);
}
