// The steps of connecting whose system calls differ between the platforms.
// connectTcp (socket_connect.cpp) strings them together; each side defines
// them in socket_posix.cpp or socket_win32.cpp.
#pragma once

#include <cstddef>

#include "core/socket.h"

struct sockaddr;

namespace platform::native {

// A new stream socket for the address family; kNoSocket on failure.
SocketHandle openStreamSocket(int family, int type, int protocol);

// Sets SO_RCVTIMEO or SO_SNDTIMEO in the platform's own unit.
bool setSocketTimeout(SocketHandle socket, int option, int milliseconds);

// Connects, giving up after milliseconds: a blocking connect to an address
// that drops packets would wait as long as the system likes (minutes on
// Linux, about 21 seconds on Windows).
bool connectWithin(SocketHandle socket, const sockaddr* address, size_t length,
                   int milliseconds);

}  // namespace platform::native
