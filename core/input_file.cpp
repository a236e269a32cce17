/*
 * Wraps a FILE opened through openForReading, closing it in the destructor; readWholeFile reads
 * the file in 4096-byte blocks until a read returns nothing.
 */
#include "core/input_file.h"

#include "core/open_file.h"

InputFile::InputFile(const std::string& path) : file_(openForReading(path.c_str())) {}

InputFile::~InputFile() {
  if (file_ != nullptr) {
    std::fclose(file_);
  }
}

bool InputFile::readWhole(void* buffer, size_t size) { return readSome(buffer, size) == size; }

size_t InputFile::readSome(void* buffer, size_t size) {
  // REQUIRES: isOpen().
  return size == 0 ? 0 : std::fread(buffer, 1, size, file_);
}

bool InputFile::failed() const { return file_ == nullptr || std::ferror(file_) != 0; }

bool readWholeFile(const std::string& path, std::string& bytes) {
  InputFile file(path);
  if (!file.isOpen()) {
    return false;
  }
  char block[4096];
  size_t count;
  while ((count = file.readSome(block, sizeof(block))) > 0) {
    bytes.append(block, count);
  }
  // A short read also ends the loop at end of file, so only the error flag tells a failed read
  // from a complete one.
  return !file.failed();
}
