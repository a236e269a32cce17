/*
 * Checks ChunkedDecoder by pushing coded bodies through the decode helper in pieces of chosen
 * sizes, so every state can be cut at any byte, and compares the data passed on with the finished
 * and failed flags.
 */
#include "net/chunked_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Decoded {
  bool ok;
  bool finished;
  std::string data;
};

// Feeds the coded text in pieces of the given size.
Decoded decode(const std::string& coded, size_t piece) {
  ChunkedDecoder decoder;
  Decoded result{true, false, ""};
  // Stops at the first refused piece; the last piece is only what is left, so 10 bytes in pieces
  // of 3 go as 3, 3, 3 and 1.
  for (size_t at = 0; at < coded.size() && result.ok; at += piece) {
    result.ok = decoder.feed(coded.data() + at, std::min(piece, coded.size() - at), result.data);
  }
  result.finished = decoder.finished();
  // failed() has to agree with what feed returned.
  EXPECT_EQ(decoder.failed(), !result.ok);
  return result;
}

TEST(ChunkedDecoder, DecodesWhateverThePiecesTheBodyArrivesIn) {
  using namespace std::string_literals;
  const std::string coded =
      "5\r\nhello\r\n"
      "1A;name=value\r\nabcdefghijklmnopqrstuvwxyz\r\n"
      "b \r\n\r\n\0binary\xFF\r\r\n"
      "0\r\nX-Trailer: yes\r\n\r\n"s;
  // Size b is 11: CR LF, NUL, six letters, 0xFF and CR, so the CR LF after them ends the chunk; 1A
  // is the 26 letters.
  const std::string data = "hello"s + "abcdefghijklmnopqrstuvwxyz" + "\r\n\0binary\xFF\r"s;
  for (size_t piece : {1u, 2u, 3u, 7u, 4096u}) {
    SCOPED_TRACE(piece);
    Decoded result = decode(coded, piece);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.data, data);
  }
}

TEST(ChunkedDecoder, AcceptsBareLineFeedsAndAnEmptyBody) {
  Decoded result = decode("3\nabc\n0\n\n", 1);
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(result.data, "abc");
  result = decode("0\r\n\r\n", 2);
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(result.data, "");
}

TEST(ChunkedDecoder, IgnoresBytesAfterTheEnd) {
  Decoded result = decode("2\r\nok\r\n0\r\n\r\nHTTP/1.1 200 OK\r\n", 5);
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(result.data, "ok");
}

TEST(ChunkedDecoder, CutShortIsNotFinished) {
  // The empty input makes no feed call at all, so it stays ok and unfinished.
  for (const char* coded : {"5\r\nhel", "5\r\nhello\r\n", "5\r\nhello\r\n0\r\n", "", "5"}) {
    SCOPED_TRACE(coded);
    Decoded result = decode(coded, 1);
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.finished);
  }
}

TEST(ChunkedDecoder, RejectsMalformedCoding) {
  const std::string cases[] = {
      "x\r\n",                        // not hex
      "\r\n",                         // no size
      "-1\r\n",                       // sign
      "5\r\nhelloX\r\n0\r\n\r\n",     // data longer than its size
      "1000000000000000\r\n",         // sixteen hex digits
      "5 5\r\nhello\r\n",             // blank inside the size
      std::string(5000, '1'),         // a size line past any sane length
      "0\r\n" + std::string(5000, 'x'), // one endless trailer line
  };
  for (const std::string& coded : cases) {
    SCOPED_TRACE(coded.substr(0, 40));
    Decoded result = decode(coded, 3);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.finished);
  }
}

TEST(ChunkedDecoder, TrailerIsCappedLikeAHeader) {
  std::string fields;
  // Each field is 12 bytes; the loop stops at 341 of them, 4092 bytes, the most that stays within
  // kMaxLine.
  while (fields.size() + 12 <= ChunkedDecoder::kMaxLine) {
    fields += "X-Pad: 123\r\n";
  }
  Decoded fits = decode("2\r\nok\r\n0\r\n" + fields + "\r\n", 100);
  EXPECT_TRUE(fits.finished);
  EXPECT_EQ(fits.data, "ok");
  // Short fields without end: refused once they add up past the cap.
  std::string endless = "2\r\nok\r\n0\r\n";
  // 1000 fields are 12000 bytes, far past the cap, with no blank line to end the trailer.
  for (int i = 0; i < 1000; ++i) endless += "X-Pad: 123\r\n";
  Decoded refused = decode(endless, 100);
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(refused.finished);
}

}  // namespace
