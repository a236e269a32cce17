// The head of an HTTP answer: receiving it without touching the body, and the
// few things the client reads from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/socket.h"
#include "net/transfer_deadline.h"

struct ResponseHeader {
  // Everything received up to and including the empty line, or up to the
  // limit; never a byte of the body.
  std::string bytes;
  // The empty line that closes the header arrived.
  bool ended = false;
  // A receive error or time-out cut the header short.
  bool stalled = false;
  // parseStatus of bytes.
  int32_t status = 0;
};

// One byte per receive, so the body stays in the socket for whoever reads it
// next. Stops at the empty line, at the limit, when the peer stops, or at the
// deadline (stalled).
ResponseHeader readResponseHeader(platform::SocketHandle socket, size_t limit,
                                  const TransferDeadline& deadline = TransferDeadline());

// The code of the status line, and only of that line. A first line that is
// neither "HTTP/1.1" nor "HTTP/1.0" followed by a blank (or by its end) gives
// 404, as an answer of another protocol version does. After the blank: the leading digits of
// the code, 0 when there are none or when the code runs to four digits or
// more (no such status exists).
int32_t parseStatus(std::string_view header);

// What the header says about the body's length.
struct ContentLength {
  // Some Content-Length value is not a plain decimal number, or two values
  // disagree: the body's end cannot be trusted.
  bool malformed = false;
  // The agreed length, when there is one.
  std::optional<uint64_t> value;
};
ContentLength findContentLength(std::string_view header);

// Whether the last transfer coding named by a "Transfer-Encoding" field is
// "chunked".
bool isChunked(std::string_view header);

// Whether the body carries a content coding other than "identity" (gzip and
// the like), so that its bytes are not the file itself.
bool hasContentCoding(std::string_view header);
