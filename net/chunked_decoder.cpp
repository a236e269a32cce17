/*
 * Decodes HTTP chunked transfer coding piece by piece: feed takes any slice of received bytes,
 * appends chunk data to out and keeps its place in state_ between calls, so a size line or CR LF
 * split across receives resumes where it stopped. Partial lines gather in line_ through takeLine,
 * and finishSizeLine or finishTrailerLine turns a whole line into the next state. After Done or
 * Error, feed consumes nothing more.
 */
#include "net/chunked_decoder.h"

#include <algorithm>

#include "core/strings.h"

namespace {

// Fifteen hex digits: far beyond any file, and no overflow.
constexpr size_t kMaxSizeDigits = 15;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Consumes up to and including LF and drops one trailing CR; false means either the input ran out
// mid-line (line_ waits for the next feed) or the line passed kMaxLine and set Error.
bool ChunkedDecoder::takeLine(const char*& data, const char* end) {
  while (data < end) {
    char c = *data++;
    if (c == '\n') {
      if (!line_.empty() && line_.back() == '\r') {
        line_.pop_back();
      }
      return true;
    }
    if (line_.size() >= kMaxLine) {
      state_ = State::Error;
      return false;
    }
    line_ += c;
  }
  return false;
}

void ChunkedDecoder::finishSizeLine() {
  // Chunk extensions after ';' are ignored; for example "1a;name=x" gives a size of 26.
  std::string digits = trim(line_.substr(0, line_.find(';')));
  line_.clear();
  if (digits.empty() || digits.size() > kMaxSizeDigits) {
    state_ = State::Error;
    return;
  }
  uint64_t size = 0;
  for (char c : digits) {
    int value = hexValue(c);
    if (value < 0) {
      state_ = State::Error;
      return;
    }
    size = size * 16 + static_cast<uint64_t>(value);
  }
  remaining_ = size;
  // A zero-size chunk ends the data; only trailer lines and the empty line follow.
  state_ = size == 0 ? State::Trailer : State::Data;
}

void ChunkedDecoder::finishTrailerLine() {
  bool empty = line_.empty();
  // Each line counts with its CR LF, so the trailer as a whole is held to kMaxLine bytes.
  trailerBytes_ += line_.size() + 2;
  line_.clear();
  if (empty) {
    state_ = State::Done;
  } else if (trailerBytes_ > kMaxLine) {
    state_ = State::Error;
  }
}

bool ChunkedDecoder::feed(const char* data, size_t size, std::string& out) {
  const char* end = data + size;
  while (data < end && state_ != State::Done && state_ != State::Error) {
    switch (state_) {
      case State::SizeLine:
        if (takeLine(data, end)) finishSizeLine();
        break;
      case State::Data: {
        // Taking no more than remains keeps the CR LF and the next size line out of the body.
        size_t take = static_cast<size_t>(
            std::min<uint64_t>(remaining_, static_cast<uint64_t>(end - data)));
        out.append(data, take);
        data += take;
        remaining_ -= take;
        if (remaining_ == 0) state_ = State::DataEnd;
        break;
      }
      case State::DataEnd:
        // The data of a chunk is followed by CR LF and nothing else.
        if (takeLine(data, end)) {
          state_ = line_.empty() ? State::SizeLine : State::Error;
          line_.clear();
        }
        break;
      case State::Trailer:
        if (takeLine(data, end)) finishTrailerLine();
        break;
      case State::Done:
      case State::Error:
        break;
    }
  }
  return state_ != State::Error;
}
