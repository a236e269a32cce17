#include "app/directory_walk.h"

#include <exception>
#include <system_error>

#include "core/logger.h"

namespace fs = std::filesystem;

namespace {

// On Windows a name may not be representable in the narrow code page; such an
// entry could not be opened by its narrow name anyway.
bool narrowFileName(const fs::path& path, std::string& name) {
  try {
    name = path.filename().string();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string displayPath(const fs::path& path) {
  try {
    return path.string();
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
    if (narrowFileName(entry.path(), name)) {
      names.push_back(name);
    } else {
      Logger::instance().message(kLevelError, "Skipping an entry of %s: its name has no narrow form.",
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
    fs::create_directory(path.substr(0, slash), ignored);
  }
  fs::create_directory(path, ignored);
}
