// Line breaking and placeholder replacement for the help and usage texts.
// Every byte counts as one column.
#pragma once

#include <cstddef>
#include <string>

namespace optparse {

// Breaks the text at blanks, tabs and newlines into lines of at most `width`
// columns (counting `indent`), each ending with a newline. Only the separator
// behind a word is tested, so the last word always stays on its line and a
// word is never split. Every line after the first gets `indent` blanks in
// front; the first gets them only when `indentFirstLine` is set.
std::string wrapText(const std::string& text, size_t indent, size_t width, bool indentFirstLine);

// Replaces every `placeholder` from left to right; the scan goes on behind
// each inserted text, so a replacement that contains the placeholder is not
// expanded again.
std::string replaceEvery(const std::string& text, const std::string& placeholder,
                         const std::string& replacement);

}  // namespace optparse
