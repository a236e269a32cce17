/*
 * Pins the exact bytes of both requests, field order included, and shows that a path with line
 * breaks stays inside the request line.
 */
#include "net/http_request.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpRequest, DownloadFieldsInTheirOrder) {
  UrlParts url{"http", "graphs.example", "graph/map1.graph"};
  EXPECT_EQ(buildDownloadRequest(url, "Orvo/4.2"),
            "GET /graph/map1.graph HTTP/1.1\r\n"
            "Accept: */*\r\n"
            "Accept-Encoding: identity\r\n"
            "Connection: close\r\n"
            "Keep-Alive: 115\r\n"
            "User-Agent: Orvo/4.2\r\n"
            "Host: graphs.example\r\n"
            "\r\n");
}

TEST(HttpRequest, DownloadPathIsEncodedAndNeverCut) {
  std::string longName(1000, 'a');
  // The CR LF would end the request line if sent raw, and the 1000 letters check that encoding
  // keeps the whole path.
  UrlParts url{"http", "h", "graph/my map\r\n" + longName};
  std::string request = buildDownloadRequest(url, "u");
  // Compares only the first line, up to and including its CRLF.
  EXPECT_EQ(request.substr(0, request.find("\r\n") + 2),
            "GET /graph/my%20map%0D%0A" + longName + " HTTP/1.1\r\n");
}

TEST(HttpRequest, UploadHeaderFieldsInTheirOrder) {
  UrlParts url{"http", "db.example", "upload"};
  // The length goes out as plain decimal, so 4711 becomes "4711".
  EXPECT_EQ(buildUploadHeader(url, "Orvo/4.2", "---zumak_upload_boundary_4071", 4711),
            "POST /upload HTTP/1.1\r\n"
            "Host: db.example\r\n"
            "User-Agent: Orvo/4.2\r\n"
            "Content-Type: multipart/form-data; boundary=---zumak_upload_boundary_4071\r\n"
            "Content-Length: 4711\r\n"
            "\r\n");
}

}  // namespace
