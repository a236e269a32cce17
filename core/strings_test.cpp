/*
 * Tests the string helpers on edge cases: input that is all blanks or empty, case sensitivity, and
 * substring's clamping and zero-count rule.
 */
#include "core/strings.h"

#include <gtest/gtest.h>

TEST(Strings, TrimRemovesTheBlankSetAtBothEndsOnly) {
  EXPECT_EQ(trim("\r\n\t  mapper one \t\r\n"), "mapper one");
  // Input made only of blank characters trims to the empty string.
  EXPECT_EQ(trim(" \n\t "), "");
  EXPECT_EQ(trim(""), "");
  // Blanks inside the text are kept; only the ends are trimmed.
  EXPECT_EQ(trim("a\tb"), "a\tb");
  EXPECT_EQ(trimRight("  a  \n"), "  a");
}

TEST(Strings, EndsWithAndEquals) {
  EXPECT_TRUE(endsWith("map1.pwf", "pwf"));
  // The comparison is byte for byte, so upper case does not match lower case.
  EXPECT_FALSE(endsWith("map1.PWF", "pwf"));
  EXPECT_FALSE(endsWith("wf", "pwf"));
  // An empty suffix matches any text, including the empty one.
  EXPECT_TRUE(endsWith("", ""));
  EXPECT_TRUE(equals("abc", "abc"));
  EXPECT_FALSE(equals("abc", "abcd"));
  EXPECT_FALSE(equals("Abc", "abc"));
}

TEST(Strings, LowerCaseInPlace) {
  std::string text = "MiXeD 123";
  toLowerInPlace(text);
  EXPECT_EQ(text, "mixed 123");
}

TEST(Strings, SubstringLimitsAndTheZeroCountRule) {
  const std::string text = "abcdef";
  struct Case {
    size_t start;
    size_t count;
    const char* expected;
  } cases[] = {
      {0, std::string::npos, "abcdef"}, {2, 2, "cd"}, {4, 100, "ef"},
      {2, 0, "cdef"},  // a zero count means the whole rest
      {6, 0, ""},      {99, 3, ""},
  };
  for (const Case& c : cases) {
    // Prints start and count with a failure so that the failing case can be told apart.
    EXPECT_EQ(substring(text, c.start, c.count), c.expected) << c.start << "," << c.count;
  }
}

TEST(Strings, AppendIgnoresNull) {
  std::string text = "a";
  append(text, nullptr);
  append(text, "b");
  EXPECT_EQ(text, "ab");
}
