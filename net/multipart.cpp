#include "net/multipart.h"

#include <ctime>
#include <random>

int boundaryDigit(uint32_t random) {
  return static_cast<int>((10ull * random) >> 32);
}

std::string boundaryFromRandoms(const uint32_t randoms[4]) {
  std::string boundary = "---zumak_upload_boundary_";
  for (int i = 0; i < 4; ++i) {
    boundary += static_cast<char>('0' + boundaryDigit(randoms[i]));
  }
  return boundary;
}

std::string makeBoundary() {
  // Only the boundary's shape matters, so the clock is seed enough.
  static std::mt19937 generator(static_cast<uint32_t>(std::time(nullptr)));
  uint32_t randoms[4];
  for (uint32_t& random : randoms) {
    random = static_cast<uint32_t>(generator());
  }
  return boundaryFromRandoms(randoms);
}

std::string uploadBaseName(const std::string& path) {
  for (size_t i = path.size(); i > 1; --i) {
    char c = path[i - 1];
    if (c == '/' || c == '\\') {
      return path.substr(i);
    }
  }
  return path;
}

std::string multipartHead(const std::string& boundary, const std::string& fileName) {
  return "--" + boundary + "\r\n" +
         "Content-Disposition: form-data; name='file'; filename='" + fileName + "'\r\n" +
         "Content-Type: application/octet-stream\r\n\r\n";
}

std::string multipartTail(const std::string& boundary) {
  return "\r\n--" + boundary + "--\r\n\r\n";
}
