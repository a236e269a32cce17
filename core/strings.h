// Byte-string helpers of the application driver. Texts are raw bytes in the
// process locale; nothing here decodes UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Carriage return, line feed, tab and blank: what the program trims.
constexpr std::string_view kBlankChars = "\r\n\t ";

std::string trim(std::string_view text, std::string_view set = kBlankChars);
std::string trimRight(std::string_view text, std::string_view set = kBlankChars);
void toLowerInPlace(std::string& text);
bool endsWith(std::string_view text, std::string_view suffix);
bool equals(std::string_view a, std::string_view b);

// start is limited to the length and count to what remains; npos means up to
// the end. A count that works out to 0 yields the whole rest from start, so
// only a start at the end gives the empty string.
std::string substring(const std::string& text, size_t start, size_t count = std::string::npos);

// Appends a zero-terminated text; a null text appends nothing.
void append(std::string& text, const char* tail);
