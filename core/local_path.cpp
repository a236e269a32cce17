#include "core/local_path.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool pathTaken(const std::string& path) {
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    std::fclose(file);
    return true;
  }
  std::error_code error;
  return fs::symlink_status(fs::path(path), error).type() != fs::file_type::not_found;
}
