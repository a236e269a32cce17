// What the convert command takes, for the dispatch.
#pragma once

#include <string>
#include <vector>

#include "app/run_options.h"

// True when -C leaves the run to -D or -U given beside it: every name is a
// regular file the command has nothing to do with. Without such a command,
// -C reports each of those names as failed instead.
bool convertLeavesRunToNextCommand(const RunOptions& options,
                                   const std::vector<std::string>& names);
