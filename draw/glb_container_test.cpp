/*
 * Compares glbFileBytes with files worked out by hand, padded or not and with or without binary
 * data, and compares the packed headers with their raw bytes.
 */
#include "draw/glb_container.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(GlbContainerTest, PadsTheJsonWithBlanksAndTheBinaryWithZeros) {
  // 12 header + 8 + "{}" padded to 4 + 8 + "abcde" padded to 8 = 40 bytes.
  const std::optional<std::string> file = glbFileBytes("{}", "abcde");
  ASSERT_TRUE(file);
  EXPECT_EQ(*file,
            "glTF"s + "\x02\0\0\0"s + "\x28\0\0\0"s +        // magic, version 2, length 40
                "\x04\0\0\0"s + "JSON"s + "{}  "s +          // 4 bytes of JSON
                "\x08\0\0\0"s + "BIN\0"s + "abcde\0\0\0"s);  // 8 bytes of binary
}

TEST(GlbContainerTest, ChunksThatFillTheirWordsGetNoPadding) {
  // Seven JSON bytes pad to eight with one blank, and eight binary bytes need no padding. The
  // total is 12 + 8 + 8 + 8 + 8 = 44, which appears as 0x2c at offset 8.
  const std::optional<std::string> file = glbFileBytes("[1,2]  ", "12345678");
  ASSERT_TRUE(file);
  ASSERT_EQ(file->size(), 12u + 8u + 8u + 8u + 8u);
  EXPECT_EQ(file->substr(8, 4), "\x2c\0\0\0"s);
  EXPECT_EQ(file->substr(12, 8), "\x08\0\0\0JSON"s);
  EXPECT_EQ(file->substr(20, 8), "[1,2]   ");
  EXPECT_EQ(file->substr(28, 8), "\x08\0\0\0BIN\0"s);
}

TEST(GlbContainerTest, AModelWithoutDataHasNoBinaryChunk) {
  const std::optional<std::string> file = glbFileBytes("{\"a\":1}", "");
  ASSERT_TRUE(file);
  // Without binary data the file is 12 + 8 + 8 = 28 bytes (0x1c), with the seven bytes of JSON
  // padded to eight by one blank.
  EXPECT_EQ(*file, "glTF"s + "\x02\0\0\0"s + "\x1c\0\0\0"s + "\x08\0\0\0"s + "JSON{\"a\":1} "s);
}

TEST(GlbContainerTest, RecordsMatchTheirBytes) {
  GlbHeader header;
  header.magic = kGlbMagic;
  header.version = kGlbVersion;
  // Four distinct bytes show the little-endian order: 0x01020304 is written as 04 03 02 01.
  header.length = 0x01020304;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&header), sizeof(header)),
            "glTF\x02\0\0\0\x04\x03\x02\x01"s);
  GlbChunkHeader chunk;
  chunk.length = 16;
  chunk.type = kGlbBinaryChunk;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&chunk), sizeof(chunk)), "\x10\0\0\0BIN\0"s);
  chunk.type = kGlbJsonChunk;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&chunk), sizeof(chunk)).substr(4), "JSON");
}

}  // namespace
