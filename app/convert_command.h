// What the convert command takes, for the dispatch.
#pragma once

#include <string>
#include <vector>

#include "app/run_options.h"

// True when every name is an existing directory or a regular file whose
// name ends in "pwf" or "graph": what the convert command converts.
bool convertTakesAll(const std::vector<std::string>& names);

// True when -C leaves the run to the commands after it: every name is a
// regular file the command has nothing to do with. A name that only misses
// the letter case of a converted one is refused by -C instead, unless -D or
// -U is there to take the run.
bool convertTakesNone(const RunOptions& options, const std::vector<std::string>& names);
