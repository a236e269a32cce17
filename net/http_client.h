// The small blocking HTTP/1.1 client of the graph database commands: plain
// HTTP over TCP, one request per connection, a GET whose body goes into a
// file and a multipart POST of one file. Every operation reports its outcome
// as a bool and in statusCode (see net/http_status.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/socket.h"
#include "net/http_status.h"

class ReplacingFile;
struct UrlParts;

class HttpClient {
 public:
  static constexpr uint16_t kHttpPort = 80;
  // A server that stops answering holds one step (connecting, one send, one
  // receive) at most this long, so a silent server ends a command well
  // within a minute.
  static constexpr platform::SocketTimeouts kDefaultTimeouts = {15000, 15000, 15000};

  // The one client of the process, created on first use.
  static HttpClient& instance();

  HttpClient() = default;

  // Starts the platform's socket layer; a failure is only logged.
  void initialize();

  // A length of 0 takes the text up to its terminating zero.
  void setUserAgent(const char* text, size_t length = 0);
  const std::string& userAgent() const { return userAgent_; }

  // GETs the URL and writes the body of a 200 answer to localPath. The file
  // appears only once the whole body has arrived. An existing file at
  // localPath makes the download fail with kStatusFileExists unless
  // replaceExisting is set; then it is replaced only by a complete new file.
  bool downloadFile(const std::string& url, const std::string& localPath,
                    bool replaceExisting = false);

  // POSTs the file at filePath as the form field file and answers whether the
  // server said 200. The form names the file by the base name of remoteName,
  // or of filePath when remoteName is empty; the bytes are always filePath's.
  bool uploadFile(const std::string& url, const std::string& filePath,
                  const std::string& remoteName = "");

  // For tests against a local server: the port of URLs that name none, and
  // the time-outs. The program keeps port 80 and the default time-outs.
  void setPort(uint16_t port) { port_ = port; }
  void setTimeouts(const platform::SocketTimeouts& timeouts) { timeouts_ = timeouts; }

  // The result of the last download or upload.
  int32_t statusCode = kStatusLocalFileFailed;
  // Receive buffer size; also the most header bytes read and the size of
  // each block of an upload.
  int32_t chunkSize = 4096;

 private:
  void requireStarted() const;
  platform::SocketHandle connectTo(const std::string& host, uint16_t port);
  // Parses the URL and connects to its host; without a socket the status
  // tells why (no TLS, or no connection).
  platform::SocketHandle connectToUrl(const std::string& url, UrlParts& parts);
  bool fail(int32_t status);
  bool receiveBodyInto(platform::SocketHandle socket, const std::string& header,
                       ReplacingFile& file);

  std::string userAgent_ = "zumak";
  bool initialized_ = false;
  uint16_t port_ = kHttpPort;
  platform::SocketTimeouts timeouts_ = kDefaultTimeouts;
};
