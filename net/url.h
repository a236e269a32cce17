// Splitting a URL into scheme, host, port and path.
#pragma once

#include <cstdint>
#include <string>

struct UrlParts {
  std::string scheme;
  std::string host;
  // Without its leading "/".
  std::string path;
  // The port written after the host, 0 when none was.
  uint16_t port = 0;
};

// "http://H:8080/graph/a.graph" gives "http", "H", 8080 and "graph/a.graph".
// Without "://" all fields stay empty; without a "/" after the host, host
// and path do. Only a port of digits from 1 to 65535 is split off; anything
// else after a colon stays part of the host, whose lookup then fails.
UrlParts parseUrl(const std::string& url);

// Reads "1".."65535" into port; false for anything else.
bool parsePort(const std::string& text, uint16_t& port);

// The value of the request's Host field: the host, and ":port" when the URL
// named one.
std::string hostField(const UrlParts& url);
