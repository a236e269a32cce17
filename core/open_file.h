// Opening files for reading, writing or appending without ever waiting. Open
// a FIFO and the call, or each read and write after it, may wait for a peer
// that never comes; a socket cannot be opened as a file at all. nodix reads
// and writes neither: the openers below refuse both with errno ENXIO, the
// code the system itself gives for a socket or a FIFO without a peer. Devices
// such as /dev/null open as they always did.
//
// The refusal looks at the file actually opened, so a name that changes to a
// FIFO after an earlier look is refused too. Each side lives in
// open_file_posix.cpp or open_file_win32.cpp.
#pragma once

#include <cstdio>

#include "core/replace_file.h"

// Opens an existing file for reading in binary mode.
std::FILE* openForReading(const char* path);

// Opens the file for writing from its start, creating it when missing and
// cutting it to nothing otherwise.
std::FILE* openForWriting(const char* path, FileMode mode);

// Opens the file for appending, creating it when missing.
std::FILE* openForAppending(const char* path, FileMode mode);

// Whether the existing file could be opened for writing now. Creates,
// truncates and changes nothing, not even at the end of a dangling link.
bool isWritable(const char* path);
