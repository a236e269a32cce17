// The program name shown in usage and error lines, taken from argument 0.
#pragma once

#include <string>

namespace optparse {

// The last path component; "/" and "\" both separate, and separators at the
// end do not count ("C:\tools\nodix.exe" -> "nodix.exe"). A path made only
// of separators becomes "/" if its first one is "/", else stays unchanged.
std::string programNameFromPath(const std::string& path);

}  // namespace optparse
