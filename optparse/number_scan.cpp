#include "optparse/number_scan.h"

#include <limits>

namespace optparse {
namespace {

constexpr size_t kNoMatch = std::string::npos;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipSpace(const std::string& text, size_t pos) {
  while (pos < text.size() && isSpace(text[pos])) {
    ++pos;
  }
  return pos;
}

size_t skipSign(const std::string& text, size_t pos) {
  return pos < text.size() && (text[pos] == '+' || text[pos] == '-') ? pos + 1 : pos;
}

size_t skipDigits(const std::string& text, size_t pos) {
  while (pos < text.size() && isDigit(text[pos])) {
    ++pos;
  }
  return pos;
}

// End of the floating-point number that starts at pos (no white space
// skipped), or kNoMatch. Greedy, so that a closing ")" or "," of a complex
// number is looked for behind the whole number, exponent included.
size_t scanFloat(const std::string& text, size_t pos) {
  pos = skipSign(text, pos);
  const size_t integerEnd = skipDigits(text, pos);
  bool hasDigits = integerEnd > pos;
  pos = integerEnd;
  if (pos < text.size() && text[pos] == '.') {
    const size_t fractionEnd = skipDigits(text, pos + 1);
    hasDigits = hasDigits || fractionEnd > pos + 1;
    pos = fractionEnd;
  }
  if (!hasDigits) {
    return kNoMatch;
  }
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    const size_t exponentStart = skipSign(text, pos + 1);
    const size_t exponentEnd = skipDigits(text, exponentStart);
    if (exponentEnd > exponentStart) {
      pos = exponentEnd;
    }
  }
  return pos;
}

// Position behind the expected character (white space before it allowed), or kNoMatch.
size_t expect(const std::string& text, size_t pos, char wanted) {
  pos = skipSpace(text, pos);
  return pos < text.size() && text[pos] == wanted ? pos + 1 : kNoMatch;
}

size_t scanSpacedFloat(const std::string& text, size_t pos) {
  return scanFloat(text, skipSpace(text, pos));
}

}  // namespace

std::optional<int64_t> leadingInteger(const std::string& text) {
  size_t pos = skipSpace(text, 0);
  const bool negative = pos < text.size() && text[pos] == '-';
  pos = skipSign(text, pos);
  if (pos >= text.size() || !isDigit(text[pos])) {
    return std::nullopt;
  }
  // Once past the cap the magnitude stops growing: it is then far outside any
  // 32-bit range already, and long digit strings cannot overflow.
  constexpr int64_t kCap = 100000000000000000;
  int64_t magnitude = 0;
  for (; pos < text.size() && isDigit(text[pos]); ++pos) {
    if (magnitude < kCap) {
      magnitude = magnitude * 10 + (text[pos] - '0');
    }
  }
  return negative ? -magnitude : magnitude;
}

bool beginsWithInt32(const std::string& text) {
  const std::optional<int64_t> value = leadingInteger(text);
  return value && *value >= std::numeric_limits<int32_t>::min() &&
         *value <= std::numeric_limits<int32_t>::max();
}

bool beginsWithFloat(const std::string& text) { return scanSpacedFloat(text, 0) != kNoMatch; }

bool beginsWithComplex(const std::string& text) {
  if (beginsWithFloat(text)) {
    return true;
  }
  size_t pos = expect(text, 0, '(');
  if (pos == kNoMatch || (pos = scanSpacedFloat(text, pos)) == kNoMatch) {
    return false;
  }
  if (expect(text, pos, ')') != kNoMatch) {
    return true;
  }
  pos = expect(text, pos, ',');
  if (pos == kNoMatch || (pos = scanSpacedFloat(text, pos)) == kNoMatch) {
    return false;
  }
  return expect(text, pos, ')') != kNoMatch;
}

}  // namespace optparse
