#include "core/local_path.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool opensForReading(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return false;
  }
  std::fclose(file);
  return true;
}

bool pathTaken(const std::string& path) {
  if (opensForReading(path)) {
    return true;
  }
  std::error_code error;
  return fs::symlink_status(fs::path(path), error).type() != fs::file_type::not_found;
}
