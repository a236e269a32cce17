// What a local name stands for, before a file is read or put under it.
#pragma once

#include <string>

// True when anything has this name: a file, even one this user may not read,
// a directory, or a link, even one whose target is gone.
bool pathTaken(const std::string& path);

// True when the file can be opened for reading now.
bool opensForReading(const std::string& path);
