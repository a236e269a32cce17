// Decoding of an HTTP/1.1 body sent with "Transfer-Encoding: chunked".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Takes the body as it arrives, in pieces of any size, and hands out the data
// without the chunk-size lines. Chunk extensions and trailer fields are read
// and dropped.
class ChunkedDecoder {
 public:
  // Decodes the next received bytes and appends their data to out. False
  // once the coding is malformed; bytes after the end are ignored.
  bool feed(const char* data, size_t size, std::string& out);

  // The last (empty) chunk and the end of the trailer arrived.
  bool finished() const { return state_ == State::Done; }
  bool failed() const { return state_ == State::Error; }

 private:
  enum class State { SizeLine, Data, DataEnd, Trailer, Done, Error };

  // Collects one line; true when it is complete (without CR LF) in line_.
  bool takeLine(const char*& data, const char* end);
  void finishSizeLine();
  void finishTrailerLine();

  State state_ = State::SizeLine;
  std::string line_;
  uint64_t remaining_ = 0;
};
