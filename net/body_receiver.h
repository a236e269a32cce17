// Taking in the body of an answer, and telling whether all of it came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/socket.h"
#include "net/transfer_deadline.h"

enum class BodyOutcome {
  Complete,     // all the header promised, or everything before an orderly close
  Incomplete,   // cut off, badly chunked, a receive error, a time-out or the deadline
  TooLong,      // more than the caller's limit of data bytes
  WriteFailed,  // the sink turned a block down
};

// REQUIRES: header ended with its empty line and its Content-Length is not
// malformed (findContentLength).
// Reads the body that header frames: chunked coding decoded, exactly
// Content-Length bytes when given, else all bytes until the peer closes.
// Blocks of data reach sink as they arrive; once more than maxBytes of data
// would have arrived, reading stops with TooLong, and a Content-Length above
// maxBytes stops it before the first receive.
BodyOutcome receiveBody(platform::SocketHandle socket, std::string_view header, size_t chunkSize,
                        uint64_t maxBytes, const std::function<bool(const char*, size_t)>& sink,
                        const TransferDeadline& deadline = TransferDeadline());
