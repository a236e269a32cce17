#pragma once

// What a "\n" becomes in a file or stream opened in text mode: the log and
// the console use the platform's own line end.
#ifdef _WIN32
constexpr const char* kTextLineEnd = "\r\n";
#else
constexpr const char* kTextLineEnd = "\n";
#endif
