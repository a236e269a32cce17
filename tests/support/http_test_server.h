// A real HTTP server on 127.0.0.1 for the tests of the graph database client:
// serves files, takes uploads, records every request byte for byte, and
// misbehaves on demand. It runs on its own thread, answers one connection at
// a time, and stops after a bounded number of requests or seconds, or when
// destroyed, whichever comes first.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

enum class ServerMode {
  Normal,          // 200 with Content-Length for a known path, 404 otherwise; uploads get
                   // the upload status
  Refuse,          // nothing listens on the port: connections are refused
  CloseEarly,      // reads the request and closes without a byte of answer
  Status,          // answers every request with the fixed status (301, 403, 404, 500...)
  Http10,          // answers 200 with the status line "HTTP/1.0 200 OK"
  LongHeader,      // answers 200 whose header is longer than 4096 bytes
  ShortBody,       // announces more bytes than it sends, then closes
  NoLength,        // 200 without Content-Length; the close ends the body
  Chunked,         // 200 with the body in chunked coding (extension, trailer)
  BrokenChunked,   // chunked coding that closes before the last chunk
  StatusLineOnly,  // "HTTP/1.1 200 OK" and then closes before the header ends
  StallInBody,     // sends the header and half the body, then falls silent
  Silence,         // reads the request and never answers
  ResetEarly,      // reads the request header only, then resets the connection
  Raw,             // answers every request with the raw answer, then repeats the endless
                   // tail (if any) until the client goes or the server stops
};

class HttpTestServer {
 public:
  // Listens on 127.0.0.1 at port (0: a free port chosen by the system).
  explicit HttpTestServer(uint16_t port = 0, ServerMode mode = ServerMode::Normal,
                          int maxRequests = 8, int lifetimeSeconds = 60);
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // False when the port could not be taken.
  bool listening() const { return port_ != 0; }
  uint16_t port() const { return port_; }

  // Serves bytes at the raw request target, e.g. "/graph/map1.graph".
  void serve(const std::string& target, const std::string& bytes);
  // The status of Status mode, and of every answer to a POST in Normal mode.
  void setStatus(int status) { status_ = status; }
  // The answer of Raw mode, byte for byte; the tail is sent again and again
  // after it, with a pause of tailPauseMs between two sends.
  void setRawAnswer(const std::string& answer, const std::string& endlessTail = "",
                    int tailPauseMs = 0);

  // Every request received so far, raw, in order.
  std::vector<std::string> requests() const;
  // Waits until the server is idle again, then stops it.
  void stop();

 private:
  void run();
  void serveConnections();
  void handle(int connection);
  bool readRequest(int connection, std::string& request, bool headerOnly);
  void answer(int connection, const std::string& request);
  std::string answerFor(const std::string& request) const;
  void waitForStop(int milliseconds) const;
  void sendEndlessly(int connection, const std::string& tail, int pauseMs) const;

  ServerMode mode_;
  int maxRequests_;
  int lifetimeSeconds_;
  std::atomic<int> status_{200};
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  uint16_t port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::vector<std::string> requests_;
  std::string rawAnswer_;
  std::string endlessTail_;
  int tailPauseMs_ = 0;
};

// The body of a raw request: everything after its first empty line.
std::string requestBody(const std::string& request);
