// Feeds arbitrary bytes to the client as a server's answer: the header
// reader, the framing of the body and the chunked decoder, over a real
// socket pair as the program would read them.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/body_receiver.h"
#include "net/chunked_decoder.h"
#include "net/http_status.h"
#include "net/response_header.h"

namespace {

constexpr size_t kHeaderLimit = 4096;
constexpr uint64_t kBodyLimit = 1 << 16;
// Small enough to sit whole in the socket buffer, so the write never blocks.
constexpr size_t kMaxInput = 1 << 16;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// The decoder must give the same result however the bytes are split.
void checkChunkedSplits(const std::string& coded) {
  ChunkedDecoder whole, single;
  std::string wholeOut, singleOut;
  const bool wholeOk = whole.feed(coded.data(), coded.size(), wholeOut);
  bool singleOk = true;
  for (size_t i = 0; i < coded.size() && singleOk && !single.finished(); ++i) {
    singleOk = single.feed(coded.data() + i, 1, singleOut);
  }
  check(wholeOk == singleOk);
  check(whole.finished() == single.finished());
  check(!wholeOk || wholeOut == singleOut);
  check(wholeOut.size() <= coded.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) {
    return 0;
  }
  const std::string input(reinterpret_cast<const char*>(data), size);
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
    return 0;
  }
  check(write(ends[0], input.data(), input.size()) == static_cast<ssize_t>(input.size()));
  shutdown(ends[0], SHUT_WR);

  ResponseHeader header = readResponseHeader(ends[1], kHeaderLimit);
  check(header.bytes.size() <= kHeaderLimit);
  check(input.compare(0, header.bytes.size(), header.bytes) == 0);
  check(header.status == kHttpNotFound || (header.status >= 0 && header.status <= 999));
  const ContentLength length = findContentLength(header.bytes);
  hasContentCoding(header.bytes);

  if (header.ended && !length.malformed) {
    std::string body;
    BodyOutcome outcome = receiveBody(ends[1], header.bytes, 512, kBodyLimit,
                                      [&body](const char* block, size_t count) {
                                        body.append(block, count);
                                        return true;
                                      });
    check(body.size() <= kBodyLimit);
    if (outcome == BodyOutcome::Complete && length.value && !isChunked(header.bytes)) {
      check(body.size() == *length.value);
    }
    checkChunkedSplits(input.substr(header.bytes.size()));
  }
  close(ends[0]);
  close(ends[1]);
  return 0;
}
