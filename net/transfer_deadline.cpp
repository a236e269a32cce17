#include "net/transfer_deadline.h"

#include <algorithm>

int TransferDeadline::waitMs(int longestMs) const {
  // Rounded up, and a millisecond more: a wait cut short by the deadline
  // must end after it, or the time-out would read as a plain silence.
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(*end_ - Clock::now()).count() + 1;
  return static_cast<int>(std::max<long long>(1, std::min<long long>(left, longestMs)));
}

platform::ReceiveStatus receiveBefore(const TransferDeadline& deadline,
                                      platform::SocketHandle socket, char* buffer,
                                      size_t capacity, size_t& received) {
  received = 0;
  if (deadline.passed()) {
    return platform::ReceiveStatus::TimedOut;
  }
  // Only a real deadline changes the socket; without one the socket keeps
  // the time-out it was connected with.
  if (deadline.bounded()) {
    platform::setReceiveTimeout(socket, deadline.waitMs(deadline.each().receiveMs));
  }
  return platform::receiveSome(socket, buffer, capacity, received);
}

bool sendBefore(const TransferDeadline& deadline, platform::SocketHandle socket,
                const char* data, size_t size) {
  if (deadline.passed()) {
    return false;
  }
  if (deadline.bounded()) {
    platform::setSendTimeout(socket, deadline.waitMs(deadline.each().sendMs));
  }
  return platform::sendAll(socket, data, size);
}
