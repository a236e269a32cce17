/*
 * Produces the pieces of a single-part upload body. A boundary is drawn from random letters and
 * digits until it is absent from the payload, and the file's base name is checked to fit inside
 * quotes. The head and tail built from these go around the file bytes.
 */
#include "net/multipart.h"

#include <random>

namespace {

constexpr std::string_view kBoundaryAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::string drawBoundary(const std::function<uint32_t()>& random) {
  std::string boundary(kBoundaryPrefix);
  for (size_t i = 0; i < kBoundaryRandomChars; ++i) {
    // The modulo favours some characters by about one in 70 million: no help
    // to anyone guessing 24 of them.
    boundary += kBoundaryAlphabet[random() % kBoundaryAlphabet.size()];
  }
  return boundary;
}

}  // namespace

std::string makeBoundary(std::string_view payload, const std::function<uint32_t()>& random) {
  std::string boundary = drawBoundary(random);
  // Redraws while the payload contains the boundary, since a boundary inside the file would end
  // the part early.
  while (payload.find(boundary) != std::string_view::npos) {
    boundary = drawBoundary(random);
  }
  return boundary;
}

std::string makeBoundary(std::string_view payload) {
  std::random_device device;
  // The lambda borrows device by reference, which is enough because makeBoundary uses it only
  // during this call.
  return makeBoundary(payload, [&device] { return static_cast<uint32_t>(device()); });
}

std::string uploadBaseName(const std::string& path) {
  size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

bool isSendableFileName(std::string_view name) {
  if (name.empty()) {
    return false;
  }
  for (char c : name) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '"' || c == '\\') {
      return false;
    }
  }
  return true;
}

std::string multipartHead(const std::string& boundary, const std::string& fileName) {
  return "--" + boundary + "\r\n" +
         "Content-Disposition: form-data; name=\"file\"; filename=\"" + fileName + "\"\r\n" +
         "Content-Type: application/octet-stream\r\n\r\n";
}

std::string multipartTail(const std::string& boundary) {
  return "\r\n--" + boundary + "--\r\n\r\n";
}
