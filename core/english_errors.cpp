/*
 * Gives English words for errno values of file operations and rewrites texts whose system reason
 * is localized into those words. The table maps each value to its "C"-locale text;
 * englishErrorText looks a value up there, while withEnglishSystemText compares the given reason
 * with the process's own text for every value in turn and replaces every occurrence of the first
 * match.
 */
#include "core/english_errors.h"

#include <cerrno>
#include <cstddef>
#include <system_error>

namespace {

struct EnglishError {
  int error;
  const char* text;
};

// The values that opening, reading, writing, renaming and listing files give.
constexpr EnglishError kEnglishErrors[] = {
    {EPERM, "Operation not permitted"},
    {ENOENT, "No such file or directory"},
    {EINTR, "Interrupted system call"},
    {EIO, "Input/output error"},
    {ENXIO, "No such device or address"},
    {EBADF, "Bad file descriptor"},
    {EAGAIN, "Resource temporarily unavailable"},
    {ENOMEM, "Cannot allocate memory"},
    {EACCES, "Permission denied"},
    {EBUSY, "Device or resource busy"},
    {EEXIST, "File exists"},
    {EXDEV, "Invalid cross-device link"},
    {ENODEV, "No such device"},
    {ENOTDIR, "Not a directory"},
    {EISDIR, "Is a directory"},
    {EINVAL, "Invalid argument"},
    {ENFILE, "Too many open files in system"},
    {EMFILE, "Too many open files"},
    {ETXTBSY, "Text file busy"},
    {EFBIG, "File too large"},
    {ENOSPC, "No space left on device"},
    {ESPIPE, "Illegal seek"},
    {EROFS, "Read-only file system"},
    {EMLINK, "Too many links"},
    {EPIPE, "Broken pipe"},
    {ENAMETOOLONG, "File name too long"},
    {ENOTEMPTY, "Directory not empty"},
    {ELOOP, "Too many levels of symbolic links"},
#ifdef EDQUOT
    {EDQUOT, "Disk quota exceeded"},
#endif
};

// The system's text for error in the locale of the process.
std::string localizedErrorText(int error) {
  // The generic category's message is the system's text for this errno, in the locale the process
  // runs in.
  return std::error_code(error, std::generic_category()).message();
}

}  // namespace

std::string englishErrorText(int error) {
  for (const EnglishError& known : kEnglishErrors) {
    if (known.error == error) {
      return known.text;
    }
  }
  // Example: englishErrorText(-7) finds no row and gives "system error -7".
  return "system error " + std::to_string(error);
}

std::string withEnglishSystemText(std::string text, const std::string& systemText) {
  if (systemText.empty()) {
    return text;
  }
  for (const EnglishError& known : kEnglishErrors) {
    if (localizedErrorText(known.error) != systemText) {
      continue;
    }
    const std::string english = known.text;
    for (size_t at = text.find(systemText); at != std::string::npos;
         at = text.find(systemText, at + english.size())) {
      text.replace(at, systemText.size(), english);
    }
    return text;
  }
  return text;
}

std::string englishSystemText(const std::string& systemText) {
  return withEnglishSystemText(systemText, systemText);
}
