// Byte-string helpers of the application driver. Texts are raw bytes in the
// process locale; nothing here decodes UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The bytes trimmed off console messages and author names: "\r", "\n", "\t", " ".
constexpr std::string_view kBlankChars = "\r\n\t ";

std::string trim(std::string_view text, std::string_view set = kBlankChars);
std::string trimRight(std::string_view text, std::string_view set = kBlankChars);
void toLowerInPlace(std::string& text);
bool endsWith(std::string_view text, std::string_view suffix);
bool equals(std::string_view a, std::string_view b);

// Clamps start to the text and count to the bytes behind start (npos: all of
// them). A clamped count of 0 is read as "all the rest", so the result is
// empty only when start is at or past the end.
std::string substring(const std::string& text, size_t start, size_t count = std::string::npos);

// Appends tail up to its terminating zero; a null pointer leaves text as is.
void append(std::string& text, const char* tail);
