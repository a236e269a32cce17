// A real file system that runs out of room: a small tmpfs mounted over a fresh
// directory for one test, unmounted and removed afterwards. Mounting needs
// root (CI runs as root); a test skips when mounted() is false.
#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/temp_dir.h"

class SmallFilesystem {
 public:
  explicit SmallFilesystem(size_t bytes = 64 * 1024);
  ~SmallFilesystem();
  SmallFilesystem(const SmallFilesystem&) = delete;
  SmallFilesystem& operator=(const SmallFilesystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::filesystem::path& path() const { return dir_.path(); }
  std::string str() const { return dir_.str(); }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

  // Takes every free block with a file named "filler": after it, no file
  // here can grow by a single byte.
  void fill() const;
  // The names of the entries directly in the file system's root.
  std::set<std::string> entries() const;

 private:
  TempDir dir_;
  bool mounted_ = false;
};
