// The fixed geometry of the help text: nothing depends on the terminal.
#pragma once

#include <cstddef>

namespace optparse {

// Blanks in front of each option's names.
constexpr size_t kOptionIndent = 2;
// The help text of an option begins after this many columns.
constexpr size_t kHelpColumn = 24;
// A names column this long or longer pushes the help text to the next line,
// so that at least two blanks always separate the two columns.
constexpr size_t kSameLineLimit = 23;
// Wrapping width of help texts, description and epilog.
constexpr size_t kLineWidth = 80;

}  // namespace optparse
