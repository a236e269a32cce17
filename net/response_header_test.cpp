/*
 * Table-driven checks of the header readers declared in response_header.h: parseStatus,
 * findContentLength, hasContentCoding and isChunked. Each table row pairs an input header with the
 * expected result, and one loop runs every row. Content-Length rows hold only field lines, and the
 * loop wraps them into a whole header before parsing.
 */
#include "net/response_header.h"

#include <gtest/gtest.h>

namespace {

// The rows fix the edge cases of the status code. "HTTP/1.1 200OK" gives 200 because only the
// leading digits count, and "HTTP/1.1 \t20" gives 20 past the tab. "HTTP/1.1 2000 Big" and the
// twenty-digit code give 0 because they have four or more digits, and "HTTP/1.1 -12" gives 0. A
// first line that is not exactly "HTTP/1.1" or "HTTP/1.0" plus a blank or its end gives 404, even
// when a later line would match.
TEST(ParseStatus, ReadsTheCodeOfTheStatusLineOnly) {
  struct Case {
    const char* header;
    int32_t status;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\n\r\n", 200},
      {"HTTP/1.1 301 Moved Permanently\r\nLocation: x\r\n\r\n", 301},
      {"HTTP/1.1 403 Forbidden\r\n\r\n", 403},
      {"HTTP/1.1 500 Internal Server Error\r\n\r\n", 500},
      // "HTTP/1.1" and "HTTP/1.0" are recognised, no other version.
      {"HTTP/1.0 200 OK\r\n\r\n", 200},
      {"HTTP/1.0 500 Internal Server Error\r\n\r\n", 500},
      {"HTTP/1.2 200 OK\r\n\r\n", 404},
      {"", 404},
      {"garbage", 404},
      // The first line's status, whatever a later line says.
      {"HTTP/1.0 500 Oops\r\nX-Note: HTTP/1.1 200 OK\r\n\r\n", 500},
      {"HTTP/1.00 200 OK\r\n\r\n", 404},
      {"\r\nHTTP/1.1 200 OK\r\n\r\n", 404},
      {"HTTP/1.10 200 OK\r\n\r\n", 404},
      {"XHTTP/1.1 204 No Content\r\n", 404},
      // Empty or not a number.
      {"HTTP/1.1", 0},
      {"HTTP/1.1\r\n\r\n", 0},
      {"HTTP/1.1 ", 0},
      {"HTTP/1.1 OK\r\n", 0},
      // Leading digits only, and never four of them.
      {"HTTP/1.1 2", 2},
      {"HTTP/1.1 20", 20},
      {"HTTP/1.1 2000 Big", 0},
      {"HTTP/1.1 2000\r\n\r\n", 0},
      {"HTTP/1.1 99999999999999999999\r\n", 0},
      {"HTTP/1.1 200OK\r\n", 200},
      {"HTTP/1.1 \t20\r\n", 20},
      {"HTTP/1.1 20\r\n", 20},
      {"HTTP/1.1 1x3", 1},
      {"HTTP/1.1 -12", 0},
  };
  for (const Case& c : cases) {
    // Tags any failure in this iteration with the input text, so the failing row of the table can
    // be found.
    SCOPED_TRACE(c.header);
    EXPECT_EQ(parseStatus(c.header), c.status);
  }
}

// Agreeing repeats, whether in two fields or as "5, 5", still yield the value, while disagreeing
// ones yield malformed and no value. Nineteen nines fit in uint64_t, but twenty nines exceed its
// maximum of 18446744073709551615 and count as malformed.
TEST(HeaderFields, ContentLengthIsOneAgreedDecimalNumber) {
  struct Case {
    const char* fields;
    bool malformed;
    std::optional<uint64_t> value;
  } cases[] = {
      {"Content-Length: 1234\r\n", false, 1234},
      {"content-length:0\r\n", false, 0},
      {"CONTENT-LENGTH:  \t77 \r\n", false, 77},
      {"Content-Length: 5\r\nContent-Length: 5\r\n", false, 5},
      {"Content-Length: 5, 5\r\n", false, 5},
      {"Content-Length: 9999999999999999999\r\n", false, 9999999999999999999u},
      {"", false, std::nullopt},
      {"X-Content-Length: 5\r\n", false, std::nullopt},
      {"Content-Length: 3\r\nContent-Length: 70000\r\n", true, std::nullopt},
      {"Content-Length: 3, 4\r\n", true, std::nullopt},
      {"Content-Length: -1\r\n", true, std::nullopt},
      {"Content-Length: 1x\r\nContent-Length: 9\r\n", true, std::nullopt},
      {"Content-Length: many\r\n", true, std::nullopt},
      {"Content-Length: +5\r\n", true, std::nullopt},
      {"Content-Length:\r\n", true, std::nullopt},
      {"Content-Length: 99999999999999999999\r\n", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // Starting the expression with std::string makes each + a string concatenation. The status
    // line in front and the closing empty line behind give the fields the place they have in a
    // received header.
    ContentLength length = findContentLength(std::string("HTTP/1.1 200 OK\r\n") + c.fields + "\r\n");
    EXPECT_EQ(length.malformed, c.malformed);
    EXPECT_EQ(length.value, c.value);
  }
  // The status line is no field.
  EXPECT_FALSE(findContentLength("Content-Length: 5\r\n\r\n").value);
}

// Field names and the "identity" value match regardless of case. Any coding other than identity,
// whether in a list or in a second field, makes the result true.
TEST(HeaderFields, ContentCodingOtherThanIdentity) {
  EXPECT_FALSE(hasContentCoding("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n"));
  EXPECT_FALSE(hasContentCoding("HTTP/1.1 200 OK\r\nContent-Encoding: identity\r\n\r\n"));
  EXPECT_FALSE(hasContentCoding("HTTP/1.1 200 OK\r\ncontent-encoding: Identity\r\n\r\n"));
  EXPECT_TRUE(hasContentCoding("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n"));
  EXPECT_TRUE(hasContentCoding("HTTP/1.1 200 OK\r\nCONTENT-ENCODING: br\r\n\r\n"));
  EXPECT_TRUE(hasContentCoding("HTTP/1.1 200 OK\r\nContent-Encoding: identity, gzip\r\n\r\n"));
  EXPECT_TRUE(hasContentCoding(
      "HTTP/1.1 200 OK\r\nContent-Encoding: identity\r\nContent-Encoding: deflate\r\n\r\n"));
}

TEST(HeaderFields, IsChunked) {
  EXPECT_TRUE(isChunked("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"));
  EXPECT_TRUE(isChunked("HTTP/1.1 200 OK\r\ntransfer-encoding: gzip, Chunked \r\n\r\n"));
  EXPECT_FALSE(isChunked("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip\r\n\r\n"));
  EXPECT_FALSE(isChunked("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n"));
  EXPECT_FALSE(isChunked("HTTP/1.1 200 OK\r\nX-Note: Transfer-Encoding: chunked\r\n\r\n"));
  // Several fields form one list; its last coding counts.
  EXPECT_TRUE(isChunked("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n"));
  EXPECT_FALSE(isChunked("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n\r\n"));
}

}  // namespace
