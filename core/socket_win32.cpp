/*
 * Implements the same socket layer over Winsock. It differs from the POSIX side in three places:
 * time-outs are given as a DWORD of milliseconds, connectWithin waits with select instead of poll,
 * and send and receive lengths are capped so they fit the int that Winsock takes. Like the POSIX
 * side, connectWithin makes the socket non-blocking only during the connect and then makes it
 * blocking again, so the time-outs apply to later I/O.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "core/socket.h"
#include "core/socket_native.h"

namespace platform {

namespace {

SOCKET toSocket(SocketHandle socket) { return static_cast<SOCKET>(socket); }

bool setBlocking(SOCKET s, bool blocking) {
  // FIONBIO takes a nonzero value for non-blocking mode and zero for blocking mode.
  u_long nonBlocking = blocking ? 0 : 1;
  return ioctlsocket(s, FIONBIO, &nonBlocking) == 0;
}

}  // namespace

namespace native {

SocketHandle openStreamSocket(int family, int type, int protocol) {
  SOCKET s = socket(family, type, protocol);
  // INVALID_SOCKET becomes kNoSocket, so callers test for a single value on both platforms.
  return s == INVALID_SOCKET ? kNoSocket : static_cast<SocketHandle>(s);
}

// Winsock takes the time-out as a DWORD of milliseconds, not a timeval.
bool setSocketTimeout(SocketHandle socket, int option, int milliseconds) {
  DWORD value = static_cast<DWORD>(milliseconds);
  return setsockopt(toSocket(socket), SOL_SOCKET, option, reinterpret_cast<const char*>(&value),
                    sizeof(value)) == 0;
}

// Non-blocking connect, then select for the outcome within the time given.
bool connectWithin(SocketHandle socket, const sockaddr* address, size_t length, int milliseconds) {
  const SOCKET s = toSocket(socket);
  if (!setBlocking(s, false)) {
    return false;
  }
  if (connect(s, address, static_cast<int>(length)) != 0) {
    // On Winsock, an attempt that is still in progress reports WSAEWOULDBLOCK instead of
    // EINPROGRESS.
    if (WSAGetLastError() != WSAEWOULDBLOCK) {
      return false;
    }
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s, &writable);
    FD_SET(s, &failed);
    timeval limit{};
    // Turns the wait into a timeval: 2500 ms gives tv_sec 2 and tv_usec 500000.
    limit.tv_sec = milliseconds / 1000;
    limit.tv_usec = (milliseconds % 1000) * 1000;
    // select returns 0 when the time runs out. A socket in the failed set means the connect was
    // refused. Winsock ignores the first argument.
    if (select(0, nullptr, &writable, &failed, &limit) <= 0 || FD_ISSET(s, &failed)) {
      return false;
    }
    // Even when the socket is writable, the pending error is checked before the connection counts
    // as made.
    int error = 0;
    int size = sizeof(error);
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0 ||
        error != 0) {
      return false;
    }
  }
  return setBlocking(s, true);
}

}  // namespace native

bool sendAll(SocketHandle socket, const char* data, size_t size) {
  while (size > 0) {
    // Each call sends at most 0x40000000 bytes so the length fits in an int. A larger buffer goes
    // out over several rounds of the loop.
    int chunk = size > 0x40000000 ? 0x40000000 : static_cast<int>(size);
    int sent = send(toSocket(socket), data, chunk, 0);
    if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEINTR) {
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
  // Receives at most 0x40000000 bytes for the same reason, so received can be less than capacity
  // even when more data waits.
  int chunk = capacity > 0x40000000 ? 0x40000000 : static_cast<int>(capacity);
  int count = recv(toSocket(socket), buffer, chunk, 0);
  if (count > 0) {
    received = static_cast<size_t>(count);
    return ReceiveStatus::Data;
  }
  if (count == 0) {
    return ReceiveStatus::Closed;
  }
  switch (WSAGetLastError()) {
    case WSAEINTR:
      return ReceiveStatus::Interrupted;
    case WSAETIMEDOUT:
    // An elapsed SO_RCVTIMEO is reported as WSAETIMEDOUT. Both codes map to TimedOut.
    case WSAEWOULDBLOCK:
      return ReceiveStatus::TimedOut;
    default:
      return ReceiveStatus::Failed;
  }
}

void closeSocket(SocketHandle socket) {
  if (socket != kNoSocket) {
    closesocket(toSocket(socket));
  }
}

}  // namespace platform
