// The option a user most likely meant when a long option name is unknown,
// so that a typing slip costs one glance instead of a read through the help.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace optparse {

// Edits that turn `from` into `to`: a byte inserted, removed or replaced,
// or two neighbouring bytes swapped ("covnert" is one edit from "convert").
size_t editDistance(const std::string& from, const std::string& to);

// The one known name closest to `typed`, or "" when none is close enough or
// two are equally close. A known name that `typed` begins (an abbreviation of
// at least two letters) counts as one edit away. Close enough: at most one
// edit per three letters typed, and always one.
std::string nearestName(const std::string& typed, const std::vector<std::string>& known);

}  // namespace optparse
