/*
 * Implements the byte-string helpers as thin wrappers over std::string_view searches, with
 * clamping in substring.
 */
#include "core/strings.h"

#include <cctype>

std::string trim(std::string_view text, std::string_view set) {
  size_t first = text.find_first_not_of(set);
  if (first == std::string_view::npos) {
    return std::string();
  }
  size_t last = text.find_last_not_of(set);
  // For example, "  ab " gives first 2 and last 3, so the result is substr(2, 2), which is "ab".
  return std::string(text.substr(first, last - first + 1));
}

std::string trimRight(std::string_view text, std::string_view set) {
  size_t last = text.find_last_not_of(set);
  if (last == std::string_view::npos) {
    return std::string();
  }
  return std::string(text.substr(0, last + 1));
}

void toLowerInPlace(std::string& text) {
  for (char& c : text) {
    // The char goes through unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool equals(std::string_view a, std::string_view b) { return a == b; }

std::string substring(const std::string& text, size_t start, size_t count) {
  if (start > text.size()) {
    start = text.size();
  }
  // For example, with "abcdef": start 2 and count 0 give remaining 4, so count becomes 4 and the
  // result is "cdef". Start 99 is clamped to 6, so remaining is 0 and the result is empty.
  size_t remaining = text.size() - start;
  if (count > remaining) {
    count = remaining;
  }
  if (count == 0) {
    count = remaining;
  }
  return text.substr(start, count);
}

void append(std::string& text, const char* tail) {
  // A null tail is skipped, because appending a null pointer to a std::string is undefined.
  if (tail != nullptr) {
    text += tail;
  }
}
