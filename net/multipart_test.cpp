#include "net/multipart.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(Boundary, DigitIsTenTimesTheValueOverTwoToThe32) {
  EXPECT_EQ(boundaryDigit(0), 0);
  EXPECT_EQ(boundaryDigit(429496729), 0);  // 10 * r just below 2^32
  EXPECT_EQ(boundaryDigit(429496730), 1);
  EXPECT_EQ(boundaryDigit(0x80000000u), 5);
  EXPECT_EQ(boundaryDigit(0xFFFFFFFFu), 9);
}

TEST(Boundary, HasTheFixedPrefixAndFourDigits) {
  const uint32_t randoms[4] = {0x70000000u, 0, 0xC0000000u, 0x1A000000u};
  EXPECT_EQ(boundaryFromRandoms(randoms), "---zumak_upload_boundary_4071");
  std::regex shape("---zumak_upload_boundary_[0-9]{4}");
  for (int i = 0; i < 50; ++i) {
    EXPECT_TRUE(std::regex_match(makeBoundary(), shape));
  }
}

TEST(UploadBaseName, CutsAtTheLastSlashOrBackslash) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"map1.graph", "map1.graph"},
      {"graphs/map1.graph", "map1.graph"},
      {"./graphs/map1.graph", "map1.graph"},
      {"graphs\\map1.graph", "map1.graph"},
      {"a/b\\c.graph", "c.graph"},
      {"a\\b/c.graph", "c.graph"},
      {"dir/", ""},
      // The first character is not examined.
      {"/map1.graph", "/map1.graph"},
      {"\\map1.graph", "\\map1.graph"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(uploadBaseName(c.path), c.name);
  }
}

TEST(Multipart, HeadAndTailBytes) {
  const std::string boundary = "---zumak_upload_boundary_4071";
  EXPECT_EQ(multipartHead(boundary, "map1.graph"),
            "-----zumak_upload_boundary_4071\r\n"
            "Content-Disposition: form-data; name='file'; filename='map1.graph'\r\n"
            "Content-Type: application/octet-stream\r\n\r\n");
  EXPECT_EQ(multipartTail(boundary), "\r\n-----zumak_upload_boundary_4071--\r\n\r\n");
}

}  // namespace
