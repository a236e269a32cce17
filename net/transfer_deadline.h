// The latest moment a whole download or upload may end. Each receive and
// send still has its own time-out; this bound keeps a server that trickles a
// byte now and then from holding the program for ever.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

#include "core/socket.h"

class TransferDeadline {
 public:
  using Clock = std::chrono::steady_clock;

  // No deadline: every wait keeps the time-out the socket already has.
  TransferDeadline() = default;
  // Ends `whole` from now; no single wait lasts longer than the socket's own
  // time-out for it (each).
  TransferDeadline(std::chrono::milliseconds whole, const platform::SocketTimeouts& each)
      : end_(Clock::now() + whole), each_(each) {}

  bool bounded() const { return end_.has_value(); }
  bool passed() const { return end_ && Clock::now() >= *end_; }

  // REQUIRES: bounded().
  // What one blocking call may wait: its own time-out (longestMs), cut to
  // what is left, and never 0, which sockets read as "no time-out".
  int waitMs(int longestMs) const;
  const platform::SocketTimeouts& each() const { return each_; }

 private:
  std::optional<Clock::time_point> end_;
  platform::SocketTimeouts each_{};
};

// One receive (platform::receiveSome) that gives up at the deadline at the
// latest; TimedOut once it has passed.
platform::ReceiveStatus receiveBefore(const TransferDeadline& deadline,
                                      platform::SocketHandle socket, char* buffer,
                                      size_t capacity, size_t& received);

// platform::sendAll, each send bounded by the deadline; false once it passed.
bool sendBefore(const TransferDeadline& deadline, platform::SocketHandle socket,
                const char* data, size_t size);
