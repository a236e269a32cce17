#include "net/response_header.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseStatus, ReadsTheCodeBehindHttp11) {
  struct Case {
    const char* header;
    int32_t status;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\n\r\n", 200},
      {"HTTP/1.1 301 Moved Permanently\r\nLocation: x\r\n\r\n", 301},
      {"HTTP/1.1 403 Forbidden\r\n\r\n", 403},
      {"HTTP/1.1 500 Internal Server Error\r\n\r\n", 500},
      // Only "HTTP/1.1" is recognised.
      {"HTTP/1.0 200 OK\r\n\r\n", 404},
      {"", 404},
      {"garbage", 404},
      // Empty or not a number.
      {"HTTP/1.1", 0},
      {"HTTP/1.1 ", 0},
      {"HTTP/1.1 OK\r\n", 0},
      // At most three bytes, trimmed, leading digits only.
      {"HTTP/1.1 2", 2},
      {"HTTP/1.1 20", 20},
      {"HTTP/1.1 2000 Big", 200},
      {"HTTP/1.1 \t20\r\n", 20},
      {"HTTP/1.1 20\r\n", 20},
      {"HTTP/1.1 1x3", 1},
      {"HTTP/1.1 -12", 0},
      // The first occurrence anywhere in the header.
      {"XHTTP/1.1 204 No Content\r\n", 204},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    EXPECT_EQ(parseStatus(c.header), c.status);
  }
}

TEST(HeaderFields, FindContentLength) {
  EXPECT_EQ(findContentLength("HTTP/1.1 200 OK\r\nContent-Length: 1234\r\n\r\n"), 1234u);
  EXPECT_EQ(findContentLength("HTTP/1.1 200 OK\r\ncontent-length:0\r\n\r\n"), 0u);
  EXPECT_EQ(findContentLength("HTTP/1.1 200 OK\r\nCONTENT-LENGTH:  \t77 \r\n\r\n"), 77u);
  EXPECT_EQ(findContentLength("HTTP/1.1 200 OK\r\nContent-Length: 1x\r\nContent-Length: 9\r\n\r\n"),
            9u);
  EXPECT_FALSE(findContentLength("HTTP/1.1 200 OK\r\n\r\n"));
  EXPECT_FALSE(findContentLength("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n"));
  EXPECT_FALSE(findContentLength("HTTP/1.1 200 OK\r\nContent-Length:\r\n\r\n"));
  EXPECT_FALSE(findContentLength("HTTP/1.1 200 OK\r\nX-Content-Length: 5\r\n\r\n"));
  EXPECT_FALSE(findContentLength("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n"));
  // The status line is no field.
  EXPECT_FALSE(findContentLength("Content-Length: 5\r\n\r\n"));
}

TEST(HeaderFields, IsChunked) {
  EXPECT_TRUE(isChunked("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"));
  EXPECT_TRUE(isChunked("HTTP/1.1 200 OK\r\ntransfer-encoding: gzip, Chunked \r\n\r\n"));
  EXPECT_FALSE(isChunked("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip\r\n\r\n"));
  EXPECT_FALSE(isChunked("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n"));
  EXPECT_FALSE(isChunked("HTTP/1.1 200 OK\r\nX-Note: Transfer-Encoding: chunked\r\n\r\n"));
}

}  // namespace
