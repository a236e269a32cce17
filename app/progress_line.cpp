#include "app/progress_line.h"

#include <cstdio>
#include <utility>

#include "core/platform.h"

namespace {

void writeToStandardError(const std::string& bytes) {
  // The lines of the run that came before must not land behind the progress.
  std::fflush(stdout);
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

bool isUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// A line end or an escape sequence in a file name would break the line
// or command the terminal; such bytes are shown as "?".
void maskControlBytes(std::string& text) {
  for (char& byte : text) {
    const unsigned char code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code == 0x7F) {
      byte = '?';
    }
  }
}

}  // namespace

ProgressLine::ProgressLine(ConsoleMode mode)
    : ProgressLine(mode == ConsoleMode::Texts && platform::standardErrorIsTerminal(),
                   writeToStandardError, std::chrono::steady_clock::now) {}

ProgressLine::ProgressLine(bool drawn, Write write, Clock clock)
    : drawn_(drawn), write_(std::move(write)), clock_(std::move(clock)), start_(clock_()) {}

ProgressLine::~ProgressLine() { erase(); }

void ProgressLine::show(const std::string& text) {
  if (!drawn_ || clock_() - start_ < kDelay) {
    return;
  }
  // Blanks cover what is left of a longer line drawn before.
  const size_t blanks = onScreen_ > text.size() ? onScreen_ - text.size() : 0;
  write_("\r" + text + std::string(blanks, ' '));
  onScreen_ = text.size() + blanks;
}

void ProgressLine::erase() {
  if (onScreen_ == 0) {
    return;
  }
  write_("\r" + std::string(onScreen_, ' ') + "\r");
  onScreen_ = 0;
}

std::string progressText(const std::string& label, size_t done, size_t total,
                         const std::string& current) {
  std::string text =
      label + ": " + std::to_string(done) + " of " + std::to_string(total) + " files";
  if (!current.empty()) {
    text += ", " + current;
  }
  maskControlBytes(text);
  if (text.size() <= kMaxProgressBytes) {
    return text;
  }
  size_t cut = kMaxProgressBytes;
  while (cut > 0 && isUtf8Continuation(text[cut])) {
    --cut;
  }
  return text.substr(0, cut);
}
