// Making bytes of unknown origin (an author field, a file name) valid UTF-8
// before they go into text that promises UTF-8, such as a line of JSON.
#pragma once

#include <string>
#include <string_view>

// The text with every ill-formed byte sequence replaced by U+FFFD. Each
// maximal start of a sequence that cannot be completed (a lead byte with the
// continuation bytes that fit it, up to the first that does not) takes one
// U+FFFD, as Unicode recommends; so does every other stray byte. Valid
// sequences, ASCII included, are copied unchanged.
std::string replaceInvalidUtf8(std::string_view text);
