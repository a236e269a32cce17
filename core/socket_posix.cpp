#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "core/socket.h"

namespace platform {

namespace {

#ifdef MSG_NOSIGNAL
// A peer that closed early must fail the send, not kill the process with SIGPIPE.
constexpr int kSendFlags = MSG_NOSIGNAL;
#else
constexpr int kSendFlags = 0;
#endif

bool setTimeout(int fd, int option, int milliseconds) {
  timeval value{};
  value.tv_sec = milliseconds / 1000;
  value.tv_usec = (milliseconds % 1000) * 1000;
  return setsockopt(fd, SOL_SOCKET, option, &value, sizeof(value)) == 0;
}

bool setBlocking(int fd, bool blocking) {
  int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0) {
    return false;
  }
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return fcntl(fd, F_SETFL, flags) == 0;
}

// A blocking connect to an address that drops packets can take minutes; a
// non-blocking one waited for with poll gives up on time.
bool connectWithin(int fd, const sockaddr* address, socklen_t length, int milliseconds) {
  if (!setBlocking(fd, false)) {
    return false;
  }
  if (connect(fd, address, length) != 0) {
    if (errno != EINPROGRESS) {
      return false;
    }
    pollfd waiting{fd, POLLOUT, 0};
    int ready;
    do {
      ready = poll(&waiting, 1, milliseconds);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
      return false;
    }
    int error = 0;
    socklen_t size = sizeof(error);
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
      return false;
    }
  }
  return setBlocking(fd, true);
}

}  // namespace

ConnectOutcome connectTcp(const char* host, uint16_t port, const SocketTimeouts& timeouts) {
  ConnectOutcome outcome;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  char service[8];
  std::snprintf(service, sizeof(service), "%u", static_cast<unsigned>(port));
  addrinfo* results = nullptr;
  if (getaddrinfo(host, service, &hints, &results) != 0 || results == nullptr) {
    return outcome;
  }
  int fd = socket(results->ai_family, results->ai_socktype, results->ai_protocol);
  if (fd < 0) {
    freeaddrinfo(results);
    return outcome;
  }
  outcome.receiveTimeoutFailed = !setTimeout(fd, SO_RCVTIMEO, timeouts.receiveMs);
  outcome.sendTimeoutFailed = !setTimeout(fd, SO_SNDTIMEO, timeouts.sendMs);
  bool connected = connectWithin(fd, results->ai_addr, results->ai_addrlen, timeouts.connectMs);
  freeaddrinfo(results);
  if (!connected) {
    close(fd);
    return outcome;
  }
  outcome.socket = fd;
  return outcome;
}

bool sendAll(SocketHandle socket, const char* data, size_t size) {
  while (size > 0) {
    ssize_t sent = send(static_cast<int>(socket), data, size, kSendFlags);
    if (sent < 0 && errno == EINTR) {
      continue;
    }
    if (sent <= 0) {
      return false;
    }
    data += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

ReceiveStatus receiveSome(SocketHandle socket, char* buffer, size_t capacity, size_t& received) {
  received = 0;
  ssize_t count = recv(static_cast<int>(socket), buffer, capacity, 0);
  if (count > 0) {
    received = static_cast<size_t>(count);
    return ReceiveStatus::Data;
  }
  if (count == 0) {
    return ReceiveStatus::Closed;
  }
  if (errno == EINTR) {
    return ReceiveStatus::Interrupted;
  }
  if (errno == EAGAIN || errno == EWOULDBLOCK) {
    return ReceiveStatus::TimedOut;
  }
  return ReceiveStatus::Failed;
}

void closeSocket(SocketHandle socket) {
  if (socket != kNoSocket) {
    close(static_cast<int>(socket));
  }
}

}  // namespace platform
