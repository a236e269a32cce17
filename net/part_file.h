// A download in progress: written under a temporary name beside its target
// and put in place only once complete, so that a failure can neither leave a
// partial file behind nor cost an older file of the same name.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class PartFile {
 public:
  explicit PartFile(std::string target);
  ~PartFile();
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  // Creates the temporary file, under a name no existing file has.
  bool open();
  bool write(const char* data, size_t size);
  // Closes the temporary file and renames it over the target.
  bool commit();

  const std::string& temporaryPath() const { return temporary_; }

 private:
  void discard();

  std::string target_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
  bool committed_ = false;
};
