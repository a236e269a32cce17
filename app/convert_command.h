// What the convert command takes, for the run that names no command.
#pragma once

#include <string>
#include <vector>

// True when every name is an existing directory or a regular file whose
// name ends in "pwf" or "graph": what the convert command converts.
bool convertTakesAll(const std::vector<std::string>& names);
