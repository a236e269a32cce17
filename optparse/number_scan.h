// Recognisers for the numeric argument types. They look only at how a text
// begins and never depend on the process locale, so "1.5" reads the same
// whether or not the program switched to a locale with a decimal comma.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace optparse {

// The decimal integer at the start of the text, after optional white space and
// an optional sign. Very long digit strings give some value far outside the
// 32-bit range instead of overflowing.
std::optional<int64_t> leadingInteger(const std::string& text);

// True when the text begins with a decimal integer inside the signed 32-bit range.
bool beginsWithInt32(const std::string& text);

// True when the text starts like a decimal float as strtod reads one, sign,
// fraction and exponent allowed.
bool beginsWithFloat(const std::string& text);

// True when the text begins with a number, "(" number ")" or
// "(" number "," number ")", white space allowed before each element.
bool beginsWithComplex(const std::string& text);

}  // namespace optparse
