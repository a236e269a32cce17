// Local file names: every name inside the program is UTF-8 text; these turn
// it into what the operating system takes (UTF-16 on Windows) and back, and
// say what a name stands for before a file is read or put under it.
#pragma once

#include <filesystem>
#include <string>

#include "core/status.h"

// The file-system path of a UTF-8 name. On Windows the narrow code page
// would lose or garble every letter outside it; the wide form keeps them.
std::filesystem::path nativePath(const std::string& utf8);

// The UTF-8 text of a file-system path.
std::string utf8Path(const std::filesystem::path& path);

// Whether the name is used as it stands, whatever the current directory: it
// starts at a root ("/x"; on Windows also "\x", "\\server\share", "\\?\C:\x")
// or a drive ("C:\x", "C:/x", "C:x").
bool isAbsolutePath(const std::string& path);

// name under directory ("directory/name"), or name alone when it is absolute.
std::string joinPath(const std::string& directory, const std::string& name);

// True when anything has this name: a file, even one this user may not read,
// a directory, or a link, even one whose target is gone.
bool pathTaken(const std::string& path);

// True when the file can be opened for reading now.
bool opensForReading(const std::string& path);

// True for a FIFO or a socket: files nodix never opens, since one could keep
// it waiting forever.
bool isFifoOrSocket(std::filesystem::file_type type);

// True when the name leads, through any links, to a FIFO or a socket.
bool isFifoOrSocket(const std::string& path);

// Why opening or writing path failed with the errno value error, for a
// message: that it is a FIFO or socket when it is one, else the system's text.
std::string fileFailureReason(const std::string& path, int error);

// The failure `what` of an operation on path that the system refused with
// error, its system text as fileFailureReason gives it.
Status fileFailure(std::string what, const std::string& path, int error);
