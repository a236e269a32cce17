// A directory of this fuzzing process for the inputs that loaders read from a
// real file, as they open the file themselves.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

inline std::filesystem::path& scratchDirectory() {
  static std::filesystem::path directory;
  return directory;
}

// Makes "nodix-fuzz-NAME-PID" under the temporary directory and has it
// removed when libFuzzer ends the process through exit() once its runs or
// its time are used up. The path is made first, so that it outlives the
// handler that reads it.
// REQUIRES: called once, from LLVMFuzzerInitialize.
inline void makeScratchDirectory(const char* name) {
  scratchDirectory() = std::filesystem::temp_directory_path() /
                       ("nodix-fuzz-" + std::string(name) + "-" +
                        std::to_string(static_cast<long long>(::getpid())));
  std::filesystem::create_directories(scratchDirectory());
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(scratchDirectory(), ignored);
  });
}

// Writes the bytes to the file at path; false when that fails.
inline bool writeScratchFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

}  // namespace fuzz
