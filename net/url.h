// Splitting a URL into scheme, host and path.
#pragma once

#include <string>

struct UrlParts {
  std::string scheme;
  std::string host;
  // Without its leading "/".
  std::string path;
};

// "http://H/graph/a.graph" gives "http", "H" and "graph/a.graph". Without
// "://" all three stay empty; without a "/" after the host, host and path do.
UrlParts parseUrl(const std::string& url);
