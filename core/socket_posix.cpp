/*
 * Implements the platform socket layer with POSIX calls. openStreamSocket, setSocketTimeout and
 * connectWithin are the steps that connectTcp chains together. sendAll and receiveSome do blocking
 * I/O and turn errno into their results. connectWithin makes the socket non-blocking only while
 * the connection is being made and then makes it blocking again, so later sends and receives wait
 * at most as long as SO_SNDTIMEO and SO_RCVTIMEO allow.
 */
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "core/socket.h"
#include "core/socket_native.h"

namespace platform {

namespace {

#ifdef MSG_NOSIGNAL
// A peer that closed early must fail the send, not kill the process with SIGPIPE.
constexpr int kSendFlags = MSG_NOSIGNAL;
#else
constexpr int kSendFlags = 0;
#endif

// Reads the current file status flags and writes them back with only O_NONBLOCK changed, so the
// socket keeps its other flags.
bool setBlocking(int fd, bool blocking) {
  int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0) {
    return false;
  }
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return fcntl(fd, F_SETFL, flags) == 0;
}

}  // namespace

namespace native {

SocketHandle openStreamSocket(int family, int type, int protocol) {
  int fd = socket(family, type, protocol);
  return fd < 0 ? kNoSocket : fd;
}

bool setSocketTimeout(SocketHandle socket, int option, int milliseconds) {
  timeval value{};
  // Splits milliseconds into a timeval: 1500 ms gives tv_sec 1 and tv_usec 500000.
  value.tv_sec = milliseconds / 1000;
  value.tv_usec = (milliseconds % 1000) * 1000;
  return setsockopt(static_cast<int>(socket), SOL_SOCKET, option, &value, sizeof(value)) == 0;
}

// Non-blocking connect, then poll for the outcome within the time given.
bool connectWithin(SocketHandle socket, const sockaddr* address, size_t length, int milliseconds) {
  const int fd = static_cast<int>(socket);
  if (!setBlocking(fd, false)) {
    return false;
  }
  // A non-blocking connect usually fails with EINPROGRESS while the handshake goes on. If it
  // succeeds at once, the wait below is skipped.
  if (connect(fd, address, static_cast<socklen_t>(length)) != 0) {
    if (errno != EINPROGRESS) {
      return false;
    }
    pollfd waiting{fd, POLLOUT, 0};
    int ready;
    do {
      // A signal restarts the wait with the full milliseconds again.
      ready = poll(&waiting, 1, milliseconds);
    } while (ready < 0 && errno == EINTR);
    // Zero means the time ran out and a negative value means poll itself failed; both count as
    // failure.
    if (ready <= 0) {
      return false;
    }
    int error = 0;
    socklen_t size = sizeof(error);
    // A writable socket only shows that the attempt has ended. SO_ERROR tells whether it connected
    // or was refused.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
      return false;
    }
  }
  // Makes the socket blocking again, so that send and recv honour the time-outs set before the
  // connect.
  return setBlocking(fd, true);
}

}  // namespace native

bool sendAll(SocketHandle socket, const char* data, size_t size) {
  while (size > 0) {
    ssize_t sent = send(static_cast<int>(socket), data, size, kSendFlags);
    // A signal that arrives before any byte is sent just repeats the call.
    if (sent < 0 && errno == EINTR) {
      continue;
    }
    // A send time-out shows up here as -1 with EAGAIN and ends the loop as a failure.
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
  // recv reports an elapsed SO_RCVTIMEO as EAGAIN or EWOULDBLOCK.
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
