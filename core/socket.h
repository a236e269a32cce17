// Blocking TCP sockets with time-outs, the part of the platform layer the HTTP
// client needs. connectTcp is shared (socket_connect.cpp); the rest lives in
// socket_posix.cpp or socket_win32.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// A connected socket; kNoSocket while there is none. Wide enough for a
// Winsock SOCKET, whose invalid value reads as -1 here too.
using SocketHandle = intptr_t;
constexpr SocketHandle kNoSocket = -1;

struct SocketTimeouts {
  int connectMs;
  int sendMs;
  int receiveMs;
};

struct ConnectOutcome {
  SocketHandle socket = kNoSocket;
  // Setting a time-out failed; the socket is still usable, only unbounded.
  bool receiveTimeoutFailed = false;
  bool sendTimeoutFailed = false;
};

// Resolves the host for IPv4 stream sockets, creates a socket for the first
// address, sets its send and receive time-outs and connects to the port,
// giving up after timeouts.connectMs. socket is kNoSocket on failure.
ConnectOutcome connectTcp(const char* host, uint16_t port, const SocketTimeouts& timeouts);

// Replace the receive or send time-out of a connected socket, so that one
// wait can be cut shorter than the default. REQUIRES: milliseconds > 0 (zero
// would mean no time-out at all).
bool setReceiveTimeout(SocketHandle socket, int milliseconds);
bool setSendTimeout(SocketHandle socket, int milliseconds);

// Sends every byte, resuming after partial sends. False on an error or a
// send time-out.
bool sendAll(SocketHandle socket, const char* data, size_t size);

enum class ReceiveStatus {
  Data,         // received > 0 bytes
  Closed,       // the peer closed the connection in order
  Interrupted,  // a signal interrupted the call before any byte: try again
  TimedOut,     // nothing arrived within the receive time-out
  Failed,       // any other error (reset, ...)
};

// One receive of at most capacity bytes; received holds the count.
ReceiveStatus receiveSome(SocketHandle socket, char* buffer, size_t capacity, size_t& received);

// Closes a socket; kNoSocket is ignored.
void closeSocket(SocketHandle socket);

}  // namespace platform
