/*
 * Checks that ordinary names pass unchanged and that sample bytes encode to the expected
 * upper-case escapes. It also checks that each of the 256 byte values comes out as one or three
 * characters.
 */
#include "net/percent_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PercentEncodePath, LeavesOrdinaryNamesAlone) {
  EXPECT_EQ(percentEncodePath("graph/de_dust2-v1.0~beta.graph"), "graph/de_dust2-v1.0~beta.graph");
  EXPECT_EQ(percentEncodePath("ABCXYZabcxyz0189"), "ABCXYZabcxyz0189");
  EXPECT_EQ(percentEncodePath(""), "");
}

TEST(PercentEncodePath, EncodesEveryOtherByteInUpperCaseHex) {
  EXPECT_EQ(percentEncodePath("a b"), "a%20b");
  EXPECT_EQ(percentEncodePath("x\r\nHost: evil"), "x%0D%0AHost%3A%20evil");
  EXPECT_EQ(percentEncodePath("100%"), "100%25");
  EXPECT_EQ(percentEncodePath("a?b#c&d+e\\f"), "a%3Fb%23c%26d%2Be%5Cf");
  EXPECT_EQ(percentEncodePath("\xD0\xBA\xFF"), "%D0%BA%FF");
  // Built with an explicit length of 2, as the literal's leading NUL would otherwise make it
  // empty.
  EXPECT_EQ(percentEncodePath(std::string("\0\x7F", 2)), "%00%7F");
}

TEST(PercentEncodePath, EncodesEachByteOutsideTheUnreservedSet) {
  for (int byte = 0; byte < 256; ++byte) {
    char c = static_cast<char>(byte);
    // The unreserved set is written out again here, independent of the one in the code under test.
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    std::string encoded = percentEncodePath(std::string(1, c));
    SCOPED_TRACE(byte);
    EXPECT_EQ(encoded.size(), unreserved ? 1u : 3u);
  }
}

}  // namespace
