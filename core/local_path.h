// Whether a local name is in use, before a file is put under that name.
#pragma once

#include <string>

// True when anything has this name: a file, even one this user may not read,
// a directory, or a link, even one whose target is gone.
bool pathTaken(const std::string& path);
