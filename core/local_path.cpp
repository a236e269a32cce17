#include "core/local_path.h"

#include <filesystem>
#include <system_error>

#include "core/input_file.h"

namespace fs = std::filesystem;

bool opensForReading(const std::string& path) { return InputFile(path).isOpen(); }

bool pathTaken(const std::string& path) {
  if (opensForReading(path)) {
    return true;
  }
  std::error_code error;
  return fs::symlink_status(fs::path(path), error).type() != fs::file_type::not_found;
}
