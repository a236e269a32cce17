#include "net/response_header.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <vector>

#include "core/strings.h"
#include "net/http_status.h"

namespace {

// Interrupted receives are tried again, but not for ever: the same bound as
// for the body (net/body_receiver.cpp).
constexpr int kMaxReceiveFailures = 13;
// A length of twenty digits could overflow 64 bits; no file comes near ten.
constexpr size_t kMaxLengthDigits = 19;
// Every status code has exactly three digits.
constexpr size_t kStatusDigits = 3;

// An HTTP/1.0 answer differs only in how its body may end, which the body
// reader handles either way (length, or the close).
constexpr std::string_view kVersions[] = {"HTTP/1.1", "HTTP/1.0"};
constexpr size_t kVersionLength = 8;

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

// The elements of every field with the given name, in header order. A field
// may hold a comma-separated list, and a list may be split over several
// fields of the same name; both read the same here. Elements are trimmed.
std::vector<std::string> listElements(std::string_view header, std::string_view name) {
  std::vector<std::string> elements;
  size_t lineStart = header.find('\n');  // the status line carries no field
  while (lineStart != std::string_view::npos) {
    ++lineStart;
    size_t lineEnd = header.find('\n', lineStart);
    std::string_view line = header.substr(
        lineStart, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - lineStart);
    size_t colon = line.find(':');
    if (colon != std::string_view::npos &&
        equalsIgnoringCase(trim(line.substr(0, colon)), name)) {
      std::string_view value = line.substr(colon + 1);
      size_t start = 0;
      for (size_t comma; (comma = value.find(',', start)) != std::string_view::npos;
           start = comma + 1) {
        elements.push_back(trim(value.substr(start, comma - start)));
      }
      elements.push_back(trim(value.substr(start)));
    }
    lineStart = lineEnd;
  }
  return elements;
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

ResponseHeader readResponseHeader(platform::SocketHandle socket, size_t limit,
                                  const TransferDeadline& deadline) {
  ResponseHeader header;
  int failures = 0;
  size_t lineLength = 0;
  while (header.bytes.size() < limit) {
    char byte = 0;
    size_t received = 0;
    platform::ReceiveStatus status = receiveBefore(deadline, socket, &byte, 1, received);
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
  std::string_view line = header.substr(0, header.find('\n'));
  const std::string_view version = line.substr(0, kVersionLength);
  if (std::find(std::begin(kVersions), std::end(kVersions), version) == std::end(kVersions)) {
    return kHttpNotFound;
  }
  std::string_view rest = line.substr(kVersionLength);
  if (!rest.empty() && rest[0] != ' ' && rest[0] != '\r') {
    return kHttpNotFound;  // "HTTP/1.10" and the like
  }
  std::string code = trim(rest);
  code = code.substr(0, code.find(' '));
  size_t digits = 0;
  int32_t status = 0;
  while (digits < code.size() && code[digits] >= '0' && code[digits] <= '9') {
    if (digits == kStatusDigits) {
      return kStatusUnreadable;
    }
    status = status * 10 + (code[digits] - '0');
    ++digits;
  }
  return status;
}

ContentLength findContentLength(std::string_view header) {
  ContentLength length;
  for (const std::string& element : listElements(header, "Content-Length")) {
    if (!allDigits(element) || element.size() > kMaxLengthDigits) {
      return ContentLength{true, std::nullopt};
    }
    uint64_t value = std::stoull(element);
    if (length.value && *length.value != value) {
      return ContentLength{true, std::nullopt};
    }
    length.value = value;
  }
  return length;
}

bool isChunked(std::string_view header) {
  std::vector<std::string> codings = listElements(header, "Transfer-Encoding");
  return !codings.empty() && equalsIgnoringCase(codings.back(), "chunked");
}

bool hasContentCoding(std::string_view header) {
  for (const std::string& coding : listElements(header, "Content-Encoding")) {
    if (!coding.empty() && !equalsIgnoringCase(coding, "identity")) {
      return true;
    }
  }
  return false;
}
