// What a local name stands for, before a file is read or put under it.
#pragma once

#include <string>

// True when anything has this name: a file, even one this user may not read,
// a directory, or a link, even one whose target is gone.
bool pathTaken(const std::string& path);

// True when the file can be opened for reading now.
bool opensForReading(const std::string& path);

// True when the name leads, through any links, to a FIFO or a socket: files
// nodix never opens, since one could keep it waiting forever.
bool isFifoOrSocket(const std::string& path);

// Why opening or writing path failed with the errno value error, for a
// message: that it is a FIFO or socket when it is one, else the system's text.
std::string fileFailureReason(const std::string& path, int error);
