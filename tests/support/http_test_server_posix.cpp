/*
 * Runs a loopback HTTP server on its own thread that answers each accepted connection according to
 * one fixed ServerMode, so tests can meet well-formed, malformed, stalled, refused and endless
 * replies. The constructor binds the socket and starts run(), which accepts connections one at a
 * time until maxRequests or lifetimeSeconds is reached. For each connection, handle() reads and
 * records the request, answer() picks the behaviour, and answerFor() builds the bytes for the
 * modes that serve a file. files_, requests_ and the raw answer are shared with the test thread
 * under mutex_. A byte that stop() writes to stopPipe_ wakes every wait on the server thread so it
 * can end early.
 */
#include "tests/support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {

// No request of the tests comes near this; a bigger one is cut off here.
constexpr size_t kMaxRequest = 8 << 20;
// How long the server waits for the next bytes of a request.
constexpr int kReadTimeoutMs = 5000;

// Writes until every byte is out or send fails, and a failure ends quietly. MSG_NOSIGNAL keeps a
// client that has gone away from raising SIGPIPE in the test process.
void sendAll(int connection, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t count = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count <= 0) {
      return;
    }
    sent += static_cast<size_t>(count);
  }
}

// Matches "\r\nContent-Length: " exactly as spelled, so a field that differs in case or spacing
// counts as absent and gives 0. Callers pass the header up to its last CRLF, so only header fields
// can match.
size_t contentLengthOf(const std::string& header) {
  const std::string field = "\r\nContent-Length: ";
  size_t at = header.find(field);
  return at == std::string::npos ? 0 : std::strtoul(header.c_str() + at + field.size(), nullptr, 10);
}

// Any status not listed here gets the reason "Status".
std::string reasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// Builds a whole reply that declares its body length and asks for the connection to close; a 301
// also gets a Location field.
std::string statusAnswer(int status, const std::string& body,
                         const std::string& version = "HTTP/1.1") {
  std::string answer = version + " " + std::to_string(status) + " " + reasonOf(status) + "\r\n";
  if (status == 301) {
    answer += "Location: http://127.0.0.1/elsewhere\r\n";
  }
  return answer + "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
         body;
}

// Each entry in `fields` must end in CRLF. Passing none leaves the length undeclared, so the body
// then ends only when the connection closes.
std::string okHeader(const std::string& statusLine, const std::string& fields) {
  return statusLine + "\r\nContent-Type: application/octet-stream\r\n" + fields +
         "Connection: close\r\n\r\n";
}

// Cuts the body into chunks of 1, 4, 13, 40, 121 bytes and so on, each size being three times the
// last plus one, with the final chunk cut short. Odd sizes are written in upper-case hex with an
// extension and even ones in lower case: 13 gives "D;name=value" and 40 gives "28". A trailer
// follows the zero chunk.
std::string chunked(const std::string& body) {
  std::string out;
  size_t offset = 0;
  for (size_t size = 1; offset < body.size(); size = size * 3 + 1) {
    size_t take = std::min(size, body.size() - offset);
    char line[32];
    // Upper- and lower-case hex digits, an extension: all part of the coding.
    std::snprintf(line, sizeof(line), take % 2 ? "%zX;name=value\r\n" : "%zx\r\n", take);
    out += line + body.substr(offset, take) + "\r\n";
    offset += take;
  }
  return out + "0\r\nX-Trailer: yes\r\n\r\n";
}

}  // namespace

// Returns what follows the first blank line, or an empty string when the header never ended.
std::string requestBody(const std::string& request) {
  size_t end = request.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : request.substr(end + 4);
}

// Port 0 asks the system for a free port, and getsockname then reports the one it gave, which
// port_ keeps. If the pipe, socket, bind or listen fails, no thread starts.
HttpTestServer::HttpTestServer(uint16_t port, ServerMode mode, int maxRequests, int lifetimeSeconds)
    : mode_(mode), maxRequests_(maxRequests), lifetimeSeconds_(lifetimeSeconds) {
  if (pipe(stopPipe_) != 0) {
    return;
  }
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener_, 4) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return;
  }
  port_ = ntohs(address.sin_port);
  if (mode_ == ServerMode::Refuse) {
    // The port was free a moment ago; with nothing listening, connecting is refused.
    close(listener_);
    listener_ = -1;
    return;
  }
  // The thread uses this object, so the object must outlive it; the destructor's stop() joins the
  // thread first.
  thread_ = std::thread([this] { run(); });
}

HttpTestServer::~HttpTestServer() {
  stop();
  for (int fd : stopPipe_) {
    if (fd >= 0) close(fd);
  }
}

void HttpTestServer::stop() {
  if (stopPipe_[1] >= 0) {
    char byte = 0;
    // Nothing reads the stop byte, so the pipe stays readable and every later poll on stopPipe_[0]
    // returns at once. After a stop, no wait of the server thread lasts long.
    if (write(stopPipe_[1], &byte, 1) < 0) {
      // The server thread ends at its time limit instead.
    }
  }
  // The join comes before closing listener_, because run() closes and resets the same descriptor
  // on the server thread.
  if (thread_.joinable()) {
    thread_.join();
  }
  if (listener_ >= 0) {
    close(listener_);
    listener_ = -1;
  }
}

void HttpTestServer::serve(const std::string& target, const std::string& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  files_[target] = bytes;
}

void HttpTestServer::setRawAnswer(const std::string& answer, const std::string& endlessTail,
                                  int tailPauseMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  rawAnswer_ = answer;
  endlessTail_ = endlessTail;
  tailPauseMs_ = tailPauseMs;
}

// Repeats `tail` until lifetimeSeconds have passed since this call, the client hangs up, or stop()
// is called. Polling for room with a one-second timeout lets the stop byte be seen even while the
// client reads nothing.
void HttpTestServer::sendEndlessly(int connection, const std::string& tail, int pauseMs) const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(lifetimeSeconds_);
  size_t offset = 0;  // a partial send continues where it stopped
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd waiting[2] = {{connection, POLLOUT, 0}, {stopPipe_[0], POLLIN, 0}};
    if (poll(waiting, 2, 1000) < 0 || (waiting[1].revents & POLLIN)) {
      return;
    }
    if ((waiting[0].revents & (POLLERR | POLLHUP)) != 0) {
      return;
    }
    if ((waiting[0].revents & POLLOUT) != 0) {
      ssize_t sent = send(connection, tail.data() + offset, tail.size() - offset, MSG_NOSIGNAL);
      if (sent < 0) {
        return;  // the client is gone
      }
      // Wraps around so the tail repeats: with a 10-byte tail, offset 7 and 3 bytes sent, the next
      // send starts again at 0.
      offset = (offset + static_cast<size_t>(sent)) % tail.size();
    }
    if (pauseMs > 0) {
      // The pause waits on the stop pipe, so stop() cuts it short.
      waitForStop(pauseMs);
    }
  }
}

std::vector<std::string> HttpTestServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy made under the lock, because the server thread appends to requests_.
  return requests_;
}

// Returns after `milliseconds`, or as soon as stop() has written its byte, whichever comes first.
void HttpTestServer::waitForStop(int milliseconds) const {
  pollfd stop{stopPipe_[0], POLLIN, 0};
  poll(&stop, 1, milliseconds);
}

void HttpTestServer::run() {
  serveConnections();
  // Past its bounds the server refuses instead of letting clients wait.
  close(listener_);
  listener_ = -1;
}

void HttpTestServer::serveConnections() {
  // One deadline covers all connections together. Every pass counts toward maxRequests, even one
  // whose accept fails. A poll timeout or the stop byte ends serving.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(lifetimeSeconds_);
  for (int served = 0; served < maxRequests_; ++served) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return;
    }
    pollfd waiting[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (poll(waiting, 2, static_cast<int>(left.count())) <= 0 || (waiting[1].revents & POLLIN)) {
      return;
    }
    int connection = accept(listener_, nullptr, nullptr);
    if (connection >= 0) {
      // Connections are handled one at a time, so a client that connects during another's turn
      // waits in the backlog of 4.
      handle(connection);
      close(connection);
    }
  }
}

void HttpTestServer::handle(int connection) {
  std::string request;
  // In ResetEarly mode, reading stops at the end of the header, so the reset comes while the
  // client may still be sending its body.
  bool whole = readRequest(connection, request, mode_ == ServerMode::ResetEarly);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Every request is recorded, even one cut off or timed out, so tests can see what arrived
    // before a failure.
    requests_.push_back(request);
  }
  if (whole) {
    answer(connection, request);
  }
}

// Gathers bytes until the header is complete and, unless headerOnly is set, the declared body has
// arrived too. Returns false on 5 seconds of silence, a close, an error, or reaching kMaxRequest.
bool HttpTestServer::readRequest(int connection, std::string& request, bool headerOnly) {
  char buffer[4096];
  size_t headerEnd = std::string::npos;
  while (request.size() < kMaxRequest) {
    if (headerEnd == std::string::npos) {
      headerEnd = request.find("\r\n\r\n");
    }
    // Example: with the blank line starting at byte 100 and Content-Length 10, the request is
    // whole at 114 bytes.
    if (headerEnd != std::string::npos &&
        (headerOnly ||
         request.size() >= headerEnd + 4 + contentLengthOf(request.substr(0, headerEnd + 2)))) {
      return true;
    }
    pollfd waiting{connection, POLLIN, 0};
    if (poll(&waiting, 1, kReadTimeoutMs) <= 0) {
      return false;
    }
    ssize_t count = recv(connection, buffer, sizeof(buffer), 0);
    if (count <= 0) {
      return false;
    }
    request.append(buffer, static_cast<size_t>(count));
  }
  return false;
}

void HttpTestServer::answer(int connection, const std::string& request) {
  switch (mode_) {
    case ServerMode::CloseEarly:
      return;
    case ServerMode::ResetEarly: {
      // A close with a zero linger time resets the connection at once, so
      // the client's next send fails instead of filling a buffer.
      linger reset{1, 0};
      setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
      return;
    }
    case ServerMode::Silence:
      // Holds the connection open without sending a byte until the lifetime ends or stop() is
      // called; the caller then closes it.
      waitForStop(lifetimeSeconds_ * 1000);
      return;
    case ServerMode::Raw: {
      std::string answer, tail;
      int pauseMs;
      {
        // The answer is copied under the lock and sent outside it, so a slow client never blocks
        // setRawAnswer.
        std::lock_guard<std::mutex> lock(mutex_);
        answer = rawAnswer_;
        tail = endlessTail_;
        pauseMs = tailPauseMs_;
      }
      sendAll(connection, answer);
      if (!tail.empty()) {
        sendEndlessly(connection, tail, pauseMs);
      }
      shutdown(connection, SHUT_WR);
      return;
    }
    case ServerMode::StallInBody: {
      std::string full = answerFor(request);
      // Sends the header and about half the body, then waits. For a 100-byte reply whose blank
      // line starts at 60, it sends 100 - (100 - 60) / 2 = 80 bytes, which is 16 of the 36 body
      // bytes.
      sendAll(connection, full.substr(0, full.size() - (full.size() - full.find("\r\n\r\n")) / 2));
      waitForStop(lifetimeSeconds_ * 1000);
      return;
    }
    default:
      sendAll(connection, answerFor(request));
      // Lets the client read everything before the close, as a real server's
      // lingering close does.
      shutdown(connection, SHUT_WR);
      return;
  }
}

std::string HttpTestServer::answerFor(const std::string& request) const {
  // In Status mode every request gets status_. A POST gets status_ with an empty body. Any other
  // request is read as a method of three letters plus a space, then a target served from files_,
  // with 404 when the target is not there.
  if (mode_ == ServerMode::Status) {
    return statusAnswer(status_, "refused\n");
  }
  if (request.compare(0, 5, "POST ") == 0) {
    return statusAnswer(status_, "", mode_ == ServerMode::Http10 ? "HTTP/1.0" : "HTTP/1.1");
  }
  size_t targetEnd = request.find(' ', 4);
  // The target runs from the fifth byte up to the next space, so "GET /a HTTP/1.1" gives "/a";
  // with no space, the target is empty.
  std::string target = request.substr(4, targetEnd == std::string::npos ? 0 : targetEnd - 4);
  std::string body;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto file = files_.find(target);
    if (file == files_.end()) {
      return statusAnswer(404, "Not Found\n");
    }
    body = file->second;
  }
  std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
  switch (mode_) {
    case ServerMode::Http10:
      return okHeader("HTTP/1.0 200 OK", length) + body;
    case ServerMode::LongHeader:
      return okHeader("HTTP/1.1 200 OK", "X-Padding: " + std::string(5000, 'p') + "\r\n" + length) +
             body;
    case ServerMode::ShortBody:
      // Declares ten bytes more than are sent, so the client sees the connection close before the
      // body ends.
      return okHeader("HTTP/1.1 200 OK",
                      "Content-Length: " + std::to_string(body.size() + 10) + "\r\n") +
             body;
    case ServerMode::NoLength:
      return okHeader("HTTP/1.1 200 OK", "") + body;
    case ServerMode::Chunked:
      return okHeader("HTTP/1.1 200 OK", "Transfer-Encoding: chunked\r\n") + chunked(body);
    case ServerMode::BrokenChunked: {
      std::string coded = chunked(body);
      // Drops the zero chunk and the trailer. rfind lands on the terminator, because nothing after
      // it contains "0\r\n".
      return okHeader("HTTP/1.1 200 OK", "Transfer-Encoding: chunked\r\n") +
             coded.substr(0, coded.rfind("0\r\n"));
    }
    case ServerMode::StatusLineOnly:
      // Not even the blank line that would end the header is sent.
      return "HTTP/1.1 200 OK\r\n";
    default:
      return okHeader("HTTP/1.1 200 OK", length) + body;
  }
}
