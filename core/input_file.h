// A file opened for reading in binary mode, closed on every way out of the
// code that reads it. A FIFO or socket does not open (errno ENXIO): reading
// one could wait forever.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class InputFile {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // False when the open failed; errno tells why (see platform::describeError).
  bool isOpen() const { return file_ != nullptr; }

  // Reads exactly size bytes; false when the file holds fewer.
  bool readWhole(void* buffer, size_t size);

  // Reads up to size bytes and answers how many arrived.
  size_t readSome(void* buffer, size_t size);

  // Whether a read failed for another reason than the end of the file.
  bool failed() const;

 private:
  std::FILE* file_;
};

// The whole content of the file; false when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& bytes);
