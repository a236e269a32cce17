/*
 * Runs a blocking HTTP/1.1 download or upload over one fresh TCP connection, returning false on
 * any failure and leaving the outcome in statusCode. Both paths go through connectToUrl, which
 * parses the URL, refuses https, starts the transfer deadline and connects; every later send and
 * receive shares deadline_, so the failure helpers can tell a passed deadline from other causes. A
 * download checks the answer's status and header, then streams the body into a ReplacingFile that
 * only commit puts at the target path. An upload reads the whole file, sends header, multipart
 * head, content in blocks and tail, then reads just the answer's header.
 */
#include "net/http_client.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/fatal.h"
#include "core/input_file.h"
#include "core/local_path.h"
#include "core/logger.h"
#include "core/platform.h"
#include "core/replacing_file.h"
#include "net/body_receiver.h"
#include "net/http_request.h"
#include "net/multipart.h"
#include "net/response_header.h"
#include "net/url.h"

namespace {

// Closes the connection on every path out of an operation.
class Connection {
 public:
  explicit Connection(platform::SocketHandle socket) : socket_(socket) {}
  ~Connection() { platform::closeSocket(socket_); }
  // A copy would close the same socket twice.
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  platform::SocketHandle get() const { return socket_; }

 private:
  platform::SocketHandle socket_;
};

bool sendText(const TransferDeadline& deadline, platform::SocketHandle socket,
              const std::string& text) {
  return sendBefore(deadline, socket, text.data(), text.size());
}

}  // namespace

HttpClient& HttpClient::instance() {
  static HttpClient client;
  return client;
}

void HttpClient::initialize() {
  if (!platform::startSockets()) {
    Logger::instance().message(kLevelError, "Unable to inialize sockets.");
  }
  // Set even when startSockets fails, so requireStarted no longer stops the program after a failed
  // start.
  initialized_ = true;
}

void HttpClient::setUserAgent(const char* text, size_t length) {
  // Length 0 means strlen, so ("Orvo/4.2 and more", 4) keeps "Orvo" while ("Orvo/4.2") keeps all
  // eight bytes.
  userAgent_.assign(text, length == 0 ? std::strlen(text) : length);
}

void HttpClient::requireStarted() const {
  if (platform::socketsNeedStart() && !initialized_) {
    fatalError("Sockets not initialized.");
  }
}

// Returns false so callers can end with return fail(code).
bool HttpClient::fail(int32_t status) {
  statusCode = status;
  return false;
}

bool HttpClient::failSend() {
  return fail(deadline_.passed() ? kStatusDeadlinePassed : kStatusSendFailed);
}

bool HttpClient::failIncomplete() {
  return fail(deadline_.passed() ? kStatusDeadlinePassed : kStatusIncomplete);
}

// Called from connectToUrl just before connecting, so connecting counts against the transfer limit
// too.
void HttpClient::startTransfer() { deadline_ = TransferDeadline(transferLimit_, timeouts_); }

platform::SocketHandle HttpClient::connectTo(const std::string& host, uint16_t port) {
  platform::SocketTimeouts timeouts = timeouts_;
  // The connect time-out goes through deadline_.waitMs, tying it to the deadline just started.
  timeouts.connectMs = deadline_.waitMs(timeouts.connectMs);
  platform::ConnectOutcome outcome = platform::connectTcp(host.c_str(), port, timeouts);
  // Failing to set a socket time-out is only logged; the socket is still used.
  if (outcome.receiveTimeoutFailed) {
    Logger::instance().message(kLevelInfo, "Unable to set SO_RCVTIMEO.");
  }
  if (outcome.sendTimeoutFailed) {
    Logger::instance().message(kLevelInfo, "Unable to set SO_SNDTIMEO.");
  }
  return outcome.socket;
}

bool HttpClient::answerArrived(const ResponseHeader& header) {
  if (header.stalled) {
    return failIncomplete();
  }
  // Not one byte, and no error: the server hung up without a word.
  if (header.bytes.empty()) {
    return fail(kStatusClosedUnanswered);
  }
  // Any status is taken here, so a caller that then sees anything but 200 fails with the server's
  // own code, such as 404.
  statusCode = header.status;
  return true;
}

bool HttpClient::headerEnded(const ResponseHeader& header) {
  if (!header.ended) {
    // A header that filled chunkSize bytes (4096 by default) without its empty line is too long; a
    // shorter one was cut off.
    bool full = header.bytes.size() >= static_cast<size_t>(chunkSize);
    return fail(full ? kStatusHeaderTooLong : kStatusIncomplete);
  }
  return true;
}

bool HttpClient::acceptsHeader(const ResponseHeader& header) {
  if (!headerEnded(header)) {
    return false;
  }
  // The length is checked before content coding, so an answer with a malformed length and a coding
  // reports kStatusBadLength.
  if (findContentLength(header.bytes).malformed) {
    return fail(kStatusBadLength);
  }
  if (hasContentCoding(header.bytes)) {
    return fail(kStatusEncodedBody);
  }
  return true;
}

bool HttpClient::receiveBodyInto(platform::SocketHandle socket, const std::string& header,
                                 const BodyCheck& check, ReplacingFile& file) {
  // receiveBody gets the header bytes, chunkSize as its receive size, the byte cap and the
  // deadline; each piece of body goes to file.write through the lambda.
  BodyOutcome outcome =
      receiveBody(socket, header, static_cast<size_t>(chunkSize), check.maxBytes,
                  [&file](const char* data, size_t size) { return file.write(data, size); },
                  deadline_);
  if (outcome == BodyOutcome::Incomplete) {
    return failIncomplete();
  }
  if (outcome == BodyOutcome::TooLong) {
    return fail(kStatusBodyTooLong);
  }
  // close runs only when writing did not fail; a file that fails to close counts as a local file
  // failure.
  if (outcome == BodyOutcome::WriteFailed || !file.close()) {
    return fail(kStatusLocalFileFailed);
  }
  // The check reads the closed file at its written path while the target is still untouched; only
  // commit below puts it in place.
  if (check.accepts && !check.accepts(file.writtenPath())) {
    return fail(kStatusBodyRejected);
  }
  if (!file.commit()) {
    return fail(kStatusLocalFileFailed);
  }
  return true;
}

platform::SocketHandle HttpClient::connectToUrl(const std::string& url, UrlParts& parts) {
  parts = parseUrl(url);
  if (parts.scheme == "https") {
    // Refused before startTransfer, so no deadline starts and nothing connects.
    fail(kStatusHttpsRefused);
    return platform::kNoSocket;
  }
  // A port written in the URL wins over the client's own.
  startTransfer();
  platform::SocketHandle socket = connectTo(parts.host, parts.port != 0 ? parts.port : port_);
  if (socket == platform::kNoSocket) {
    // The socket is returned either way; callers test it against kNoSocket, and statusCode already
    // holds the reason.
    fail(deadline_.passed() ? kStatusDeadlinePassed : kStatusConnectFailed);
  }
  return socket;
}

bool HttpClient::downloadFile(const std::string& url, const std::string& localPath,
                              bool replaceExisting, const BodyCheck& check) {
  requireStarted();
  // Not only a readable file: whatever has the name (a link, a file this
  // user may not read) is the user's, and is not replaced unasked.
  if (!replaceExisting && pathTaken(localPath)) {
    return fail(kStatusFileExists);
  }
  UrlParts parts;
  // From here every return goes through the Connection destructor, which closes the socket.
  Connection connection(connectToUrl(url, parts));
  if (connection.get() == platform::kNoSocket) {
    return false;
  }
  if (!sendText(deadline_, connection.get(), buildDownloadRequest(parts, userAgent_))) {
    return failSend();
  }
  ResponseHeader header =
      readResponseHeader(connection.get(), static_cast<size_t>(chunkSize), deadline_);
  if (!answerArrived(header)) {
    return false;
  }
  // statusCode holds the server's status, so a non-200 answer fails with that code.
  if (statusCode != kHttpOk || !acceptsHeader(header)) {
    return false;
  }
  // Whatever had the name stays until a whole, checked body replaces it.
  ReplacingFile file(localPath, FileMode::Binary);
  if (!file.open()) {
    return fail(kStatusLocalFileFailed);
  }
  if (!receiveBodyInto(connection.get(), header.bytes, check, file)) {
    return false;
  }
  statusCode = kHttpOk;
  return true;
}

bool HttpClient::uploadFile(const std::string& url, const std::string& filePath,
                            const std::string& remoteName) {
  requireStarted();
  // Checked before connecting, so a missing file sends nothing.
  if (!opensForReading(filePath)) {
    return fail(kStatusUploadFileMissing);
  }
  // A remoteName of "maps\\map1.grap.graph" gives "map1.grap.graph", while the bytes still come
  // from filePath.
  const std::string fileName = uploadBaseName(remoteName.empty() ? filePath : remoteName);
  if (!isSendableFileName(fileName)) {
    return fail(kStatusNameUnsendable);
  }
  UrlParts parts;
  Connection connection(connectToUrl(url, parts));
  if (connection.get() == platform::kNoSocket) {
    return false;
  }
  // The whole file first, so that the length announced is the length sent.
  std::string content;
  if (!readWholeFile(filePath, content)) {
    return fail(kStatusLocalFileFailed);
  }
  const std::string boundary = makeBoundary(content);
  const std::string head = multipartHead(boundary, fileName);
  const std::string tail = multipartTail(boundary);
  // For an empty file named empty.graph: head 164, content 0, tail 59, so 223 is announced.
  uint64_t length = head.size() + content.size() + tail.size();
  if (!sendText(deadline_, connection.get(),
                buildUploadHeader(parts, userAgent_, boundary, length)) ||
      !sendText(deadline_, connection.get(), head)) {
    return failSend();
  }
  // 10000 bytes with chunkSize 4096 go as 4096, 4096 and 1808.
  for (size_t offset = 0; offset < content.size(); offset += static_cast<size_t>(chunkSize)) {
    size_t block = std::min(content.size() - offset, static_cast<size_t>(chunkSize));
    if (!sendBefore(deadline_, connection.get(), content.data() + offset, block)) {
      return failSend();
    }
  }
  if (!sendText(deadline_, connection.get(), tail)) {
    return failSend();
  }
  // Only the header is read; an upload takes no answer body.
  ResponseHeader header =
      readResponseHeader(connection.get(), static_cast<size_t>(chunkSize), deadline_);
  // A 200 counts only with its whole header, as it does for a download.
  return answerArrived(header) && statusCode == kHttpOk && headerEnded(header);
}
