/*
 * Splits a URL at its first "://" and then at the first "/" after it. A trailing ":digits" on the
 * host becomes the port only when parsePort accepts it, and hostField puts the two back together
 * for the Host field.
 */
#include "net/url.h"

bool parsePort(const std::string& text, uint16_t& port) {
  // Capping the text at five characters means the loop's value stays at most 99999, so the
  // uint32_t cannot overflow.
  if (text.empty() || text.size() > 5) {
    return false;
  }
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value == 0 || value > 65535) {
    return false;
  }
  port = static_cast<uint16_t>(value);
  return true;
}

UrlParts parseUrl(const std::string& url) {
  UrlParts parts;
  size_t separator = url.find("://");
  if (separator == std::string::npos) {
    return parts;
  }
  parts.scheme = url.substr(0, separator);
  size_t hostStart = separator + 3;
  size_t slash = url.find('/', hostStart);
  if (slash == std::string::npos) {
    return parts;
  }
  parts.host = url.substr(hostStart, slash - hostStart);
  parts.path = url.substr(slash + 1);
  // The last colon is used, and a rejected port leaves the host whole, so "h:65536" stays the
  // host.
  size_t colon = parts.host.rfind(':');
  if (colon != std::string::npos && parsePort(parts.host.substr(colon + 1), parts.port)) {
    parts.host.erase(colon);
  }
  return parts;
}

std::string hostField(const UrlParts& url) {
  // A port of 0 means the URL named none, so the Host field omits ":port".
  return url.port == 0 ? url.host : url.host + ":" + std::to_string(url.port);
}
