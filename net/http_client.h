// The blocking HTTP/1.1 client behind the graph database commands. It talks
// plain HTTP over TCP, opens a fresh connection for each request, and does
// two things: save the body of a GET in a file, and post one file as a
// multipart form. After each of them the bool says whether it worked and
// statusCode says what happened (net/http_status.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "core/socket.h"
#include "net/http_status.h"
#include "net/transfer_deadline.h"

class ReplacingFile;
struct ResponseHeader;
struct UrlParts;

// What a downloaded body has to be before it may take the local name.
struct BodyCheck {
  // More data bytes than this fail the download (kStatusBodyTooLong).
  uint64_t maxBytes = std::numeric_limits<uint64_t>::max();
  // Called with the path of the complete, closed file before it replaces
  // anything; false fails the download (kStatusBodyRejected). Empty: any
  // content is taken.
  std::function<bool(const std::string& path)> accepts;
};

class HttpClient {
 public:
  static constexpr uint16_t kHttpPort = 80;
  // Bounds on connecting, on each send and on each receive, so a server that
  // goes quiet costs well under a minute.
  static constexpr platform::SocketTimeouts kDefaultTimeouts = {15000, 15000, 15000};
  // The bound on one whole download or upload, from connecting to the last
  // byte of the answer: a server that sends a byte now and then gets past
  // every single time-out above.
  static constexpr std::chrono::seconds kDefaultTransferLimit{120};

  // The process-wide client, made when first asked for.
  static HttpClient& instance();

  HttpClient() = default;

  // Brings up the platform's sockets; when that fails it is only logged.
  void initialize();

  // With length 0 the text runs to its terminating zero.
  void setUserAgent(const char* text, size_t length = 0);
  const std::string& userAgent() const { return userAgent_; }

  // Fetches the URL and stores the body of a 200 answer at localPath. The
  // body is written beside the target and put in place only when it is
  // whole, plain (no content coding) and passes check. Anything already at
  // localPath fails with kStatusFileExists, unless replaceExisting is set;
  // then only a good new file takes its place.
  bool downloadFile(const std::string& url, const std::string& localPath,
                    bool replaceExisting = false, const BodyCheck& check = {});

  // Posts the bytes of filePath as the form field "file" and tells whether
  // the answer was 200. The file name in the form is the base name of
  // remoteName, or of filePath when remoteName is empty; a name that
  // isSendableFileName refuses fails with kStatusNameUnsendable before any
  // connection.
  bool uploadFile(const std::string& url, const std::string& filePath,
                  const std::string& remoteName = "");

  // The bound on each later download or upload (kStatusDeadlinePassed).
  void setTransferLimit(std::chrono::milliseconds limit) { transferLimit_ = limit; }

  // Test hooks: the port of URLs that name none, and the time-outs. The
  // program itself uses port 80 (or the port its URL names) and the default
  // time-outs.
  void setPort(uint16_t port) { port_ = port; }
  void setTimeouts(const platform::SocketTimeouts& timeouts) { timeouts_ = timeouts; }

  // The outcome of the latest download or upload.
  int32_t statusCode = kStatusLocalFileFailed;
  // Bytes per receive; also the cap on an answer's header and the size of
  // the blocks an upload is sent in.
  int32_t chunkSize = 4096;

 private:
  void requireStarted() const;
  platform::SocketHandle connectTo(const std::string& host, uint16_t port);
  // Splits the URL and connects to its host (at the URL's port, if it names
  // one). Without a socket, statusCode already says why (https, or no
  // connection).
  platform::SocketHandle connectToUrl(const std::string& url, UrlParts& parts);
  bool fail(int32_t status);
  // A send or receive gave up: past the deadline that is the reason.
  bool failSend();
  bool failIncomplete();
  // Starts the clock of one transfer.
  void startTransfer();
  // Fails unless some answer came, and takes its status.
  bool answerArrived(const ResponseHeader& header);
  // Fails unless the header reached its empty line.
  bool headerEnded(const ResponseHeader& header);
  // Fails unless the header of a 200 answer frames a plain body.
  bool acceptsHeader(const ResponseHeader& header);
  bool receiveBodyInto(platform::SocketHandle socket, const std::string& header,
                       const BodyCheck& check, ReplacingFile& file);

  std::string userAgent_ = "zumak";
  bool initialized_ = false;
  uint16_t port_ = kHttpPort;
  platform::SocketTimeouts timeouts_ = kDefaultTimeouts;
  std::chrono::milliseconds transferLimit_ = kDefaultTransferLimit;
  TransferDeadline deadline_;
};
