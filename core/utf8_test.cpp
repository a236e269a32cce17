#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf8Test, ReplacesEachMaximalIllFormedSubpartOnce) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"", ""},
      {"plain ascii", "plain ascii"},
      // Two-, three- and four-byte sequences at the edges of their ranges.
      {"\xC2\x80\xDF\xBF", "\xC2\x80\xDF\xBF"},
      {"\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBF", "\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBF"},
      {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      // Stray continuation bytes and bytes that never start a sequence.
      {"a\x80z", "a" + kFffd + "z"},
      {"\xBF\xBF", kFffd + kFffd},
      {"\xC0\xAF", kFffd + kFffd},  // overlong '/'
      {"\xFF\xFE", kFffd + kFffd},
      // A sequence cut short, by the end or by a byte that does not fit.
      {"\xE2\x82", kFffd},
      {"\xE2\x82" "A", kFffd + "A"},
      {"\xF0\x9F\x98", kFffd},
      {"\xF0\x9F\x98\xC3\xA9", kFffd + "\xC3\xA9"},
      // Overlong three- and four-byte forms, surrogates, beyond U+10FFFF.
      {"\xE0\x80\xAF", kFffd + kFffd + kFffd},
      {"\xED\xA0\x80", kFffd + kFffd + kFffd},
      {"\xF0\x8F\xBF\xBF", kFffd + kFffd + kFffd + kFffd},
      {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
      // The replacement character itself is valid and stays.
      {kFffd, kFffd},
  };
  for (const Case& entry : cases) {
    EXPECT_EQ(replaceInvalidUtf8(entry.text), entry.expected) << entry.text;
  }
}

}  // namespace
