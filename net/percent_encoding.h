// Escaping of request paths.
#pragma once

#include <string>
#include <string_view>

// Replaces every byte other than an ASCII letter, a digit, "-", ".", "_", "~"
// or "/" with "%XX" (upper-case hex), so that a path with blanks, line breaks
// or "%" can neither break the request line nor add header fields. Ordinary
// graph names come out unchanged.
std::string percentEncodePath(std::string_view path);
