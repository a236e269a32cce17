// Reading and reading into the header of an HTTP answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/socket.h"

struct ResponseHeader {
  // The bytes received, at most the limit given; nothing of the body.
  std::string bytes;
  // The empty line after the header fields arrived.
  bool ended = false;
  // A receive error or time-out stopped the reading before that line.
  bool stalled = false;
  // parseStatus of bytes.
  int32_t status = 0;
};

// Receives the header byte by byte, so that no byte of the body is consumed,
// up to the empty line that ends it or limit bytes, whichever comes first.
ResponseHeader readResponseHeader(platform::SocketHandle socket, size_t limit);

// The status of the first "HTTP/1.1" in the header: the digits of the (at
// most three) bytes behind "HTTP/1.1 ", trimmed; 0 without digits, and 404
// when the header contains no "HTTP/1.1" at all.
int32_t parseStatus(std::string_view header);

// The value of the first "Content-Length" field made of digits alone.
std::optional<uint64_t> findContentLength(std::string_view header);

// Whether a "Transfer-Encoding" field names "chunked" as its last coding.
bool isChunked(std::string_view header);
