#include <cstdio>

#include <winsock2.h>
#include <ws2tcpip.h>

#include "core/socket.h"

namespace platform {

namespace {

SOCKET native(SocketHandle socket) { return static_cast<SOCKET>(socket); }

bool setTimeout(SOCKET s, int option, int milliseconds) {
  // Winsock takes the time-out as a DWORD of milliseconds, not a timeval.
  DWORD value = static_cast<DWORD>(milliseconds);
  return setsockopt(s, SOL_SOCKET, option, reinterpret_cast<const char*>(&value),
                    sizeof(value)) == 0;
}

bool setBlocking(SOCKET s, bool blocking) {
  u_long nonBlocking = blocking ? 0 : 1;
  return ioctlsocket(s, FIONBIO, &nonBlocking) == 0;
}

// A blocking connect to an address that drops packets takes about 21 seconds
// on Windows; select bounds it by the configured time-out instead.
bool connectWithin(SOCKET s, const sockaddr* address, int length, int milliseconds) {
  if (!setBlocking(s, false)) {
    return false;
  }
  if (connect(s, address, length) != 0) {
    if (WSAGetLastError() != WSAEWOULDBLOCK) {
      return false;
    }
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s, &writable);
    FD_SET(s, &failed);
    timeval limit{};
    limit.tv_sec = milliseconds / 1000;
    limit.tv_usec = (milliseconds % 1000) * 1000;
    if (select(0, nullptr, &writable, &failed, &limit) <= 0 || FD_ISSET(s, &failed)) {
      return false;
    }
    int error = 0;
    int size = sizeof(error);
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0 ||
        error != 0) {
      return false;
    }
  }
  return setBlocking(s, true);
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
  SOCKET s = socket(results->ai_family, results->ai_socktype, results->ai_protocol);
  if (s == INVALID_SOCKET) {
    freeaddrinfo(results);
    return outcome;
  }
  outcome.receiveTimeoutFailed = !setTimeout(s, SO_RCVTIMEO, timeouts.receiveMs);
  outcome.sendTimeoutFailed = !setTimeout(s, SO_SNDTIMEO, timeouts.sendMs);
  bool connected = connectWithin(s, results->ai_addr, static_cast<int>(results->ai_addrlen),
                                 timeouts.connectMs);
  freeaddrinfo(results);
  if (!connected) {
    closesocket(s);
    return outcome;
  }
  outcome.socket = static_cast<SocketHandle>(s);
  return outcome;
}

bool sendAll(SocketHandle socket, const char* data, size_t size) {
  while (size > 0) {
    int chunk = size > 0x40000000 ? 0x40000000 : static_cast<int>(size);
    int sent = send(native(socket), data, chunk, 0);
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
  int chunk = capacity > 0x40000000 ? 0x40000000 : static_cast<int>(capacity);
  int count = recv(native(socket), buffer, chunk, 0);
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
    case WSAEWOULDBLOCK:
      return ReceiveStatus::TimedOut;
    default:
      return ReceiveStatus::Failed;
  }
}

void closeSocket(SocketHandle socket) {
  if (socket != kNoSocket) {
    closesocket(native(socket));
  }
}

}  // namespace platform
