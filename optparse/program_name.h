// The program name shown in usage and error lines, taken from argument 0.
#pragma once

#include <string>

namespace optparse {

// The last path component, with "/" and "\" both separating components and
// separators at the end ignored ("C:\tools\nodix.exe" gives "nodix.exe").
// A path of separators only gives "/" when it begins with "/" and is kept
// as it is otherwise.
std::string programNameFromPath(const std::string& path);

}  // namespace optparse
