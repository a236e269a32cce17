#include "net/body_receiver.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/chunked_decoder.h"
#include "net/response_header.h"

namespace {

// Interrupted receives are tried again, but not for ever: a dozen signals in
// a row during one receive mean something keeps interrupting, not bad luck.
constexpr int kMaxInterruptions = 13;

// How the end of the body shows.
class BodyFraming {
 public:
  explicit BodyFraming(std::string_view header)
      : chunked_(isChunked(header)),
        remaining_(chunked_ ? std::nullopt : findContentLength(header).value) {}

  // The whole announced length, before any byte arrived.
  std::optional<uint64_t> announced() const { return remaining_; }

  bool complete(bool closed) const {
    if (chunked_) return decoder_.finished();
    if (remaining_) return *remaining_ == 0;
    return closed;
  }

  // Turns received bytes into body data; false when the coding is broken.
  bool take(const char* data, size_t size, std::string& out) {
    if (chunked_) {
      return decoder_.feed(data, size, out);
    }
    if (remaining_) {
      // Bytes past the announced length are not part of the body.
      size_t take = static_cast<size_t>(std::min<uint64_t>(*remaining_, size));
      *remaining_ -= take;
      size = take;
    }
    out.append(data, size);
    return true;
  }

 private:
  bool chunked_;
  std::optional<uint64_t> remaining_;
  ChunkedDecoder decoder_;
};

}  // namespace

BodyOutcome receiveBody(platform::SocketHandle socket, std::string_view header, size_t chunkSize,
                        uint64_t maxBytes, const std::function<bool(const char*, size_t)>& sink,
                        const TransferDeadline& deadline) {
  BodyFraming framing(header);
  if (framing.announced() && *framing.announced() > maxBytes) {
    return BodyOutcome::TooLong;
  }
  uint64_t total = 0;
  std::vector<char> buffer(chunkSize + 1);
  std::string data;
  int interruptions = 0;
  while (!framing.complete(false)) {
    size_t received = 0;
    platform::ReceiveStatus status =
        receiveBefore(deadline, socket, buffer.data(), chunkSize, received);
    if (status == platform::ReceiveStatus::Closed) {
      return framing.complete(true) ? BodyOutcome::Complete : BodyOutcome::Incomplete;
    }
    if (status == platform::ReceiveStatus::Interrupted && ++interruptions < kMaxInterruptions) {
      continue;
    }
    if (status != platform::ReceiveStatus::Data) {
      return BodyOutcome::Incomplete;
    }
    data.clear();
    if (!framing.take(buffer.data(), received, data)) {
      return BodyOutcome::Incomplete;
    }
    total += data.size();
    if (total > maxBytes) {
      return BodyOutcome::TooLong;
    }
    if (!data.empty() && !sink(data.data(), data.size())) {
      return BodyOutcome::WriteFailed;
    }
  }
  return BodyOutcome::Complete;
}
