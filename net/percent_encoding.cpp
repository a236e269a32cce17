/*
 * Escapes a path byte by byte. Unreserved characters and slash are kept, and every other byte
 * becomes a percent sign and two upper-case hex digits.
 */
#include "net/percent_encoding.h"

namespace {

bool isUnreserved(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
         byte == '~' || byte == '/';
}

}  // namespace

std::string percentEncodePath(std::string_view path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(path.size());
  for (char c : path) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (isUnreserved(byte)) {
      encoded += c;
    } else {
      encoded += '%';
      // High nibble then low, so '%' (0x25) becomes "%25".
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}
