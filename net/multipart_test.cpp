/*
 * Tests the boundary's shape, how each random value maps to a character, and redrawing when the
 * payload contains a draw. Also tests base-name extraction, the name check, and the exact head and
 * tail bytes.
 */
#include "net/multipart.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <vector>

namespace {

// Hands out the given values in turn, then zeros.
std::function<uint32_t()> sequence(std::vector<uint32_t> values) {
  // The counter sits behind a shared pointer because the lambda's call operator is const: the
  // captured vector can be read, but the position could not be advanced in place.
  auto next = std::make_shared<size_t>(0);
  return [values, next]() { return *next < values.size() ? values[(*next)++] : 0u; };
}

TEST(Boundary, IsThePrefixAndTwentyFourLettersOrDigits) {
  const std::regex shape("---zumak_upload_boundary_[0-9A-Za-z]{24}");
  std::set<std::string> seen;
  // Uses the real random source, so this checks the shape of fifty live draws rather than fixed
  // values.
  for (int i = 0; i < 50; ++i) {
    std::string boundary = makeBoundary("payload");
    EXPECT_TRUE(std::regex_match(boundary, shape)) << boundary;
    seen.insert(boundary);
  }
  // Fifty draws from 62^24 values: any repeat means the source is not random.
  EXPECT_EQ(seen.size(), 50u);
}

TEST(Boundary, EachRandomValuePicksOneCharacter) {
  std::vector<uint32_t> values(24, 0);
  // Values index the alphabet of ten digits, then upper case, then lower case: 10 gives 'A', 36
  // gives 'a' (10 + 26), and 61 gives 'z', the last.
  values[0] = 10;
  values[1] = 36;
  values[2] = 61;
  values[3] = 62;  // wraps around to the first character
  EXPECT_EQ(makeBoundary("", sequence(values)),
            "---zumak_upload_boundary_Aaz0" + std::string(20, '0'));
}

TEST(Boundary, NeverOccursInThePayload) {
  // The first draw is planted in the payload; the second draw differs.
  std::vector<uint32_t> values(48, 1);
  // Values 0 to 23 all give '1', so the first draw equals planted. The second draw starts with
  // value 2, giving '2' and then twenty-three '1's.
  values[24] = 2;
  const std::string planted = "---zumak_upload_boundary_" + std::string(24, '1');
  const std::string payload = "data\r\n--" + planted + "--\r\nmore";
  std::string boundary = makeBoundary(payload, sequence(values));
  EXPECT_EQ(boundary, "---zumak_upload_boundary_2" + std::string(23, '1'));
  EXPECT_EQ(payload.find(boundary), std::string::npos);
}

TEST(UploadBaseName, IsWhatFollowsTheLastSlashOrBackslash) {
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
      {"/map1.graph", "map1.graph"},
      {"\\map1.graph", "map1.graph"},
      {"../../etc/x.graph", "x.graph"},
      {"dir/", ""},
      {"", ""},
  };
  // A path ending in a separator and an empty path both yield an empty name, which
  // isSendableFileName then refuses.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(uploadBaseName(c.path), c.name);
  }
}

TEST(SendableFileName, RefusesWhatCouldEndTheQuotesOrTheLine) {
  using namespace std::string_literals;
  for (const std::string& name : {"map1.graph"s, "my town.graph"s, "it's.graph"s,
                                   "\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0.graph"s, "a;b=c.graph"s,
                                   "100%.graph"s, "\xFF.graph"s}) {
    EXPECT_TRUE(isSendableFileName(name)) << name;
  }
  // The s suffix keeps embedded NULs, so "nul\0.graph"s holds all ten bytes instead of stopping
  // after three.
  for (const std::string& name :
       {""s, "a\".graph"s, "a\\b.graph"s, "a\rb.graph"s, "a\nb.graph"s, "a\r\nX: 1.graph"s,
        "tab\t.graph"s, "nul\0.graph"s, "esc\x1B.graph"s, "del\x7F.graph"s}) {
    EXPECT_FALSE(isSendableFileName(name)) << name;
  }
}

TEST(Multipart, HeadAndTailBytes) {
  const std::string boundary = "---zumak_upload_boundary_0123456789ABCDEFGHIJKLMN";
  EXPECT_EQ(multipartHead(boundary, "my town's.graph"),
            "-----zumak_upload_boundary_0123456789ABCDEFGHIJKLMN\r\n"
            "Content-Disposition: form-data; name=\"file\"; filename=\"my town's.graph\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n");
  EXPECT_EQ(multipartTail(boundary),
            "\r\n-----zumak_upload_boundary_0123456789ABCDEFGHIJKLMN--\r\n\r\n");
}

}  // namespace
