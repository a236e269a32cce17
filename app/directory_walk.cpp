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

}  // namespace

bool listEntryNames(const fs::path& root, std::vector<std::string>& names, std::string& error) {
  std::error_code ec;
  fs::directory_iterator it(root, ec);
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::string name;
    if (narrowFileName(it->path(), name)) {
      names.push_back(name);
    } else {
      Logger::instance().message(kLevelError, "Skipping an entry of %s: its name has no narrow form.",
                                 displayPath(root).c_str());
    }
  }
  if (ec) {
    error = ec.message();
    return false;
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
