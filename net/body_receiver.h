// Receiving the body of an answer whole, or knowing that it did not arrive so.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "core/socket.h"

enum class BodyOutcome {
  Complete,     // every byte the header announced, or all up to an orderly close
  Incomplete,   // cut short, malformed chunked coding, receive error or time-out
  WriteFailed,  // the sink refused a block
};

// Receives the body announced by header: decoded when it is chunked, exactly
// Content-Length bytes when that is given, otherwise everything up to the
// server's close. Each block of body data goes to sink as it arrives.
BodyOutcome receiveBody(platform::SocketHandle socket, std::string_view header, size_t chunkSize,
                        const std::function<bool(const char*, size_t)>& sink);
