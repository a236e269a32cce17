/*
 * Cuts argument 0 to a display name by trimming trailing separators of either kind and keeping the
 * text after the last remaining separator.
 */
#include "optparse/program_name.h"

namespace optparse {

std::string programNameFromPath(const std::string& path) {
  static const char kSeparators[] = "/\\";
  const size_t lastKept = path.find_last_not_of(kSeparators);
  // Only separators, or empty: "///" gives "/", while "\\" stays whole because it starts with a
  // backslash, and an empty path stays empty.
  if (lastKept == std::string::npos) {
    if (!path.empty() && path[0] == '/') {
      return "/";
    }
    return path;
  }
  const std::string trimmed = path.substr(0, lastKept + 1);
  const size_t lastSeparator = trimmed.find_last_of(kSeparators);
  return lastSeparator == std::string::npos ? trimmed : trimmed.substr(lastSeparator + 1);
}

}  // namespace optparse
