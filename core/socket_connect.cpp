// Connecting is the same on both platforms once the few differing system
// calls (core/socket_native.h) are set apart; so is changing a time-out later.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <sys/socket.h>
#endif

#include <cstdio>

#include "core/socket.h"
#include "core/socket_native.h"

namespace platform {

namespace {

// The resolver's answer, released on every way out.
class Resolved {
 public:
  Resolved(const char* host, uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    char service[8];
    std::snprintf(service, sizeof(service), "%u", static_cast<unsigned>(port));
    if (getaddrinfo(host, service, &hints, &first_) != 0) {
      first_ = nullptr;
    }
  }
  ~Resolved() {
    if (first_ != nullptr) freeaddrinfo(first_);
  }
  Resolved(const Resolved&) = delete;
  Resolved& operator=(const Resolved&) = delete;

  // The first address, or null when the name did not resolve.
  const addrinfo* first() const { return first_; }

 private:
  addrinfo* first_ = nullptr;
};

}  // namespace

ConnectOutcome connectTcp(const char* host, uint16_t port, const SocketTimeouts& timeouts) {
  ConnectOutcome outcome;
  Resolved resolved(host, port);
  const addrinfo* address = resolved.first();
  if (address == nullptr) {
    return outcome;
  }
  SocketHandle socket =
      native::openStreamSocket(address->ai_family, address->ai_socktype, address->ai_protocol);
  if (socket == kNoSocket) {
    return outcome;
  }
  outcome.receiveTimeoutFailed = !native::setSocketTimeout(socket, SO_RCVTIMEO, timeouts.receiveMs);
  outcome.sendTimeoutFailed = !native::setSocketTimeout(socket, SO_SNDTIMEO, timeouts.sendMs);
  if (!native::connectWithin(socket, address->ai_addr, address->ai_addrlen, timeouts.connectMs)) {
    closeSocket(socket);
    return outcome;
  }
  outcome.socket = socket;
  return outcome;
}

bool setReceiveTimeout(SocketHandle socket, int milliseconds) {
  return native::setSocketTimeout(socket, SO_RCVTIMEO, milliseconds);
}

bool setSendTimeout(SocketHandle socket, int milliseconds) {
  return native::setSocketTimeout(socket, SO_SNDTIMEO, milliseconds);
}

}  // namespace platform
