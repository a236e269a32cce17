#include "app/host_option.h"

#include <cstdint>

#include "app/build_config.h"
#include "net/http_client.h"
#include "net/url.h"

namespace {

bool isHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

std::string serverOf(const std::string& host, const char* builtIn) {
  return "http://" + (host.empty() ? std::string(builtIn) : host);
}

}  // namespace

// Without a colon, npos makes substr take the whole text as the host and no port is read; with
// one, whatever follows it, even nothing, goes to parsePort.
bool isHostAndPort(const std::string& text) {
  const size_t colon = text.find(':');
  const std::string host = text.substr(0, colon);
  if (host.empty()) {
    return false;
  }
  for (char c : host) {
    if (!isHostCharacter(c)) {
      return false;
    }
  }
  uint16_t port = 0;
  return colon == std::string::npos || parsePort(text.substr(colon + 1), port);
}

std::string downloadServer(const std::string& host) {
  return serverOf(host, NODIX_DOWNLOAD_HOST);
}

std::string uploadServer(const std::string& host) { return serverOf(host, NODIX_UPLOAD_HOST); }

int transferSeconds(const std::optional<std::string>& text) {
  if (!text) {
    return static_cast<int>(HttpClient::kDefaultTransferLimit.count());
  }
  int seconds = 0;
  for (char c : *text) {
    if (c < '0' || c > '9') {
      return 0;
    }
    seconds = seconds * 10 + (c - '0');
    // Checked after every digit, so a long run of digits stops at the first value past 86400
    // rather than overflowing int; an empty text or "0" gives 0.
    if (seconds > kMaxTransferSeconds) {
      return 0;
    }
  }
  return seconds;
}
