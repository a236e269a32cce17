// Text as the inside of a JSON string: the lines the program prints for
// scripts must stay parseable whatever a file name or an author holds.
#pragma once

#include <string>
#include <string_view>

// Escapes the double quote, the backslash and every control byte below 0x20;
// all other bytes, UTF-8 sequences included, are copied unchanged. The
// result carries no surrounding quotes.
std::string escapeJsonString(std::string_view text);

// The same for bytes whose encoding nobody promised (names, authors): an
// ill-formed sequence becomes U+FFFD first (replaceInvalidUtf8), so that the
// string is also valid UTF-8 and a strict parser takes the line.
std::string escapeJsonText(std::string_view text);
