/*
 * Mounts a size-limited tmpfs over a TempDir when running as root, and fill() uses up its room so
 * tests can meet a full disk. The destructor detaches the mount before dir_ removes the directory.
 */
#include "tests/support/small_filesystem.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>

SmallFilesystem::SmallFilesystem(size_t bytes) {
  const std::string options = "size=" + std::to_string(bytes);
  // A failed mount, or a user other than root, leaves mounted_ false and dir_ an ordinary
  // directory.
  mounted_ = geteuid() == 0 &&
             mount("tmpfs", dir_.str().c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallFilesystem::~SmallFilesystem() {
  if (mounted_) {
    // Detached even when a file is still open, so the directory can go.
    umount2(dir_.str().c_str(), MNT_DETACH);
  }
}

void SmallFilesystem::fill() const {
  std::FILE* filler = std::fopen((dir_ / "filler").c_str(), "wb");
  if (filler == nullptr) {
    return;
  }
  const std::string block(4096, 'f');
  // Flushing each 4 KiB block makes the lack of room show at the write that meets it rather than
  // at fclose, so the file ends up holding all that fit.
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
         std::fflush(filler) == 0) {
  }
  std::fclose(filler);
}

std::set<std::string> SmallFilesystem::entries() const {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}
