#include "net/url.h"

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
  return parts;
}
