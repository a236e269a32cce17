// Writing a file so that a failure can neither leave a partial file behind nor
// cost the file that had the name before: the new content goes to a temporary
// file beside the target, named for this process (core/owned_temporaries.h),
// which is flushed to the disk and renamed over the target only once
// complete. The temporaries that killed processes left in that directory go
// before the first one is made.
//
// A target that is not a regular file is written in place, as a plain open
// for writing would: renaming over a device (/dev/null, /dev/full) would
// replace it with a file. A FIFO or a socket is refused (errno ENXIO), also
// behind a link: writing one may wait forever. A link to a regular file is
// followed: the file it names is replaced, and the link keeps pointing at it;
// any other link is written through in place.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "core/live_temporaries.h"
#include "core/replace_file.h"

class ReplacingFile {
 public:
  explicit ReplacingFile(std::string target, FileMode mode = FileMode::Binary);
  // Without a commit the target stays as it was and the temporary file goes.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Every operation returns false on failure, with errno telling why.

  // Opens the file that takes the new content. An existing regular target
  // must be writable, as it would have to be for an open in place; its
  // permissions are given to the new file.
  bool open();
  bool write(const void* data, size_t size);
  // For writers that take a stream; null before open and after commit.
  std::FILE* stream() const { return file_; }
  // Ends the writing: flushes the file to the disk and closes it without
  // putting it in place, so that its content can be examined at
  // writtenPath() first. The close writes the last buffered bytes, so its
  // failure is a failed write.
  bool close();
  // Puts the written file in place of the target, closing it first if that
  // was not done yet.
  bool commit();

  // The temporary file's name; empty while none exists or when the target is
  // written in place.
  const std::string& temporaryPath() const { return temporary_; }
  // Where the content is being written: the temporary file, or the target.
  const std::string& writtenPath() const { return temporary_.empty() ? target_ : temporary_; }

 private:
  bool openTemporary();
  void discard();

  std::string target_;
  FileMode mode_;
  // The file the rename replaces: the target, or the file a link names.
  std::string replaced_;
  std::string temporary_;
  // Where the interruption cleanup keeps the temporary file.
  int livePlace_ = kNotRemembered;
  std::FILE* file_ = nullptr;
  bool closed_ = false;
  bool committed_ = false;
};
