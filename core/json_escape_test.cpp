/*
 * Checks both escapers against fixed inputs: which bytes get escaped and in what form, and that
 * escapeJsonText replaces ill-formed bytes before it escapes.
 */
#include "core/json_escape.h"

#include <gtest/gtest.h>

#include <string>

TEST(JsonEscapeTest, EscapesQuotesBackslashesAndControlBytesOnly) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  const Case cases[] = {
      {"", ""},
      {"maps/de_dust2.graph", "maps/de_dust2.graph"},
      {"a\"b", "a\\\"b"},
      {"C:\\maps\\x.graph", "C:\\\\maps\\\\x.graph"},
      {"\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
      {std::string("\x01\x1f", 2), "\\u0001\\u001f"},
      {std::string("a\0b", 3), "a\\u0000b"},
      // Blank, DEL and UTF-8 bytes stay as they are.
      {" \x7f", " \x7f"},
      {"\xd0\x90\xd0\xb2\xd1\x82\xd0\xbe\xd1\x80", "\xd0\x90\xd0\xb2\xd1\x82\xd0\xbe\xd1\x80"},
  };
  // Each case is checked on its own, so one failure does not hide the others.
  for (const Case& entry : cases) {
    EXPECT_EQ(escapeJsonString(entry.text), entry.escaped);
  }
}

TEST(JsonEscapeTest, TextOfUnknownBytesBecomesValidUtf8) {
  const std::string fffd = "\xEF\xBF\xBD";
  // Repair comes before escaping: the quote and the newline still get short escapes, and each
  // stray byte becomes one fffd.
  EXPECT_EQ(escapeJsonText("a\"\x80\n\xff"), "a\\\"" + fffd + "\\n" + fffd);
  // A lead byte at the end with nothing after it is ill-formed too, while the well-formed pair
  // before it is kept.
  EXPECT_EQ(escapeJsonText("\xd0\x90\xd1"), "\xd0\x90" + fffd);
}
