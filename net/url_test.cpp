#include "net/url.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseUrl, SplitsSchemeHostAndPath) {
  struct Case {
    const char* url;
    const char* scheme;
    const char* host;
    const char* path;
  } cases[] = {
      {"http://graphs.example/graph/a.graph", "http", "graphs.example", "graph/a.graph"},
      {"http://h/upload", "http", "h", "upload"},
      {"https://h/", "https", "h", ""},
      {"http:///graph/x", "http", "", "graph/x"},
      // The first "://" counts, even when another follows in the path.
      {"http://h/graph/a://b", "http", "h", "graph/a://b"},
      // Without a "/" after the host, host and path stay empty.
      {"http://host-only", "http", "", ""},
      // Without "://" nothing is set.
      {"graphs.example/graph/a.graph", "", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    UrlParts parts = parseUrl(c.url);
    EXPECT_EQ(parts.scheme, c.scheme);
    EXPECT_EQ(parts.host, c.host);
    EXPECT_EQ(parts.path, c.path);
  }
}

}  // namespace
