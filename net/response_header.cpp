#include "net/response_header.h"

#include <cctype>
#include <vector>

#include "core/strings.h"
#include "net/http_status.h"

namespace {

// Interrupted receives are tried again, but not for ever.
constexpr int kMaxReceiveFailures = 13;

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The value of every field with the given name, trimmed, in header order.
std::vector<std::string> fieldValues(std::string_view header, std::string_view name) {
  std::vector<std::string> values;
  size_t lineStart = header.find('\n');  // the status line carries no field
  while (lineStart != std::string_view::npos) {
    ++lineStart;
    size_t lineEnd = header.find('\n', lineStart);
    std::string_view line = header.substr(
        lineStart, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - lineStart);
    size_t colon = line.find(':');
    if (colon != std::string_view::npos &&
        equalsIgnoringCase(trim(line.substr(0, colon)), name)) {
      values.push_back(trim(line.substr(colon + 1)));
    }
    lineStart = lineEnd;
  }
  return values;
}

bool allDigits(std::string_view text) {
  if (text.empty()) {
    return false;
  }
  for (char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

}  // namespace

ResponseHeader readResponseHeader(platform::SocketHandle socket, size_t limit) {
  ResponseHeader header;
  int failures = 0;
  size_t lineLength = 0;
  while (header.bytes.size() < limit) {
    char byte = 0;
    size_t received = 0;
    platform::ReceiveStatus status = platform::receiveSome(socket, &byte, 1, received);
    if (status == platform::ReceiveStatus::Interrupted) {
      if (++failures >= kMaxReceiveFailures) {
        header.stalled = true;
        break;
      }
      continue;
    }
    if (status == platform::ReceiveStatus::Closed) {
      break;
    }
    if (status != platform::ReceiveStatus::Data) {
      // A time-out already waited the full time; waiting again would only
      // multiply it.
      header.stalled = true;
      break;
    }
    header.bytes += byte;
    if (byte == '\n') {
      if (lineLength == 0) {
        header.ended = true;
        break;
      }
      lineLength = 0;
    } else if (byte != '\r') {
      ++lineLength;
    }
  }
  header.status = parseStatus(header.bytes);
  return header;
}

int32_t parseStatus(std::string_view header) {
  size_t start = header.find("HTTP/1.1");
  if (start == std::string_view::npos) {
    return kHttpNotFound;
  }
  start += 9;
  if (start >= header.size()) {
    return kStatusUnreadable;
  }
  std::string code = trim(header.substr(start, 3));
  int32_t status = 0;
  for (char c : code) {
    if (c < '0' || c > '9') {
      break;
    }
    status = status * 10 + (c - '0');
  }
  return status;
}

std::optional<uint64_t> findContentLength(std::string_view header) {
  for (const std::string& value : fieldValues(header, "Content-Length")) {
    // Twenty digits could overflow; no graph file comes near even ten.
    if (allDigits(value) && value.size() < 20) {
      return std::stoull(value);
    }
  }
  return std::nullopt;
}

bool isChunked(std::string_view header) {
  for (const std::string& value : fieldValues(header, "Transfer-Encoding")) {
    size_t comma = value.rfind(',');
    std::string last = trim(comma == std::string::npos ? value : value.substr(comma + 1));
    if (equalsIgnoringCase(last, "chunked")) {
      return true;
    }
  }
  return false;
}
