#include "net/url.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseUrl, SplitsSchemeHostPortAndPath) {
  struct Case {
    const char* url;
    const char* scheme;
    const char* host;
    uint16_t port;
    const char* path;
  } cases[] = {
      {"http://graphs.example/graph/a.graph", "http", "graphs.example", 0, "graph/a.graph"},
      {"http://h/upload", "http", "h", 0, "upload"},
      {"https://h/", "https", "h", 0, ""},
      {"http:///graph/x", "http", "", 0, "graph/x"},
      // The first "://" counts, even when another follows in the path.
      {"http://h/graph/a://b", "http", "h", 0, "graph/a://b"},
      {"http://127.0.0.1:8080/upload", "http", "127.0.0.1", 8080, "upload"},
      {"http://h:1/x", "http", "h", 1, "x"},
      {"http://h:65535/x", "http", "h", 65535, "x"},
      // Not a port: kept in the host, where the name lookup refuses it.
      {"http://h:65536/x", "http", "h:65536", 0, "x"},
      {"http://h:0/x", "http", "h:0", 0, "x"},
      {"http://h:/x", "http", "h:", 0, "x"},
      {"http://h:8o/x", "http", "h:8o", 0, "x"},
      // Without a "/" after the host, host and path stay empty.
      {"http://host-only", "http", "", 0, ""},
      // Without "://" nothing is set.
      {"graphs.example/graph/a.graph", "", "", 0, ""},
      {"", "", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    UrlParts parts = parseUrl(c.url);
    EXPECT_EQ(parts.scheme, c.scheme);
    EXPECT_EQ(parts.host, c.host);
    EXPECT_EQ(parts.port, c.port);
    EXPECT_EQ(parts.path, c.path);
  }
}

TEST(ParseUrl, HostFieldCarriesThePortOnlyWhenOneWasGiven) {
  EXPECT_EQ(hostField(parseUrl("http://db.example/upload")), "db.example");
  EXPECT_EQ(hostField(parseUrl("http://127.0.0.1:8080/upload")), "127.0.0.1:8080");
}

}  // namespace
