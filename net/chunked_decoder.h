// Decoding of an HTTP/1.1 body sent with "Transfer-Encoding: chunked".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Fed the coded body in whatever pieces the network delivers, it passes on the
// data alone. Size-line extensions and trailer fields are skipped; a line
// longer than kMaxLine, or trailer fields adding up to more, count as
// malformed, so an endless answer cannot keep the decoder busy for ever.
class ChunkedDecoder {
 public:
  // As many bytes as the client takes for a whole answer header.
  static constexpr size_t kMaxLine = 4096;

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
  size_t trailerBytes_ = 0;
};
