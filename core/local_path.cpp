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

bool isFifoOrSocket(const std::string& path) {
  std::error_code error;
  const fs::file_type type = fs::status(fs::path(path), error).type();
  return type == fs::file_type::fifo || type == fs::file_type::socket;
}

std::string fileFailureReason(const std::string& path, int error) {
  if (isFifoOrSocket(path)) {
    return "it is a FIFO or a socket";
  }
  return std::error_code(error, std::generic_category()).message();
}
