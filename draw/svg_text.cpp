#include "draw/svg_text.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "core/utf8.h"

namespace {

// Big enough that writing 400 KB takes a handful of sink calls.
constexpr size_t kBufferSize = 64 * 1024;
// Whole numbers up to this are written in full; beyond it they would be long
// runs of digits that mean nothing more.
constexpr double kLargestWhole = 1e9;
// U+FFFD, which stands for what cannot be shown.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// XML 1.0 allows no control character but tab, line feed and carriage
// return, and neither U+FFFE nor U+FFFF.
bool forbiddenInXml(std::string_view text, size_t at) {
  const unsigned char c = static_cast<unsigned char>(text[at]);
  if (c < 0x20) return c != '\t' && c != '\n' && c != '\r';
  return c == 0xEF && at + 2 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0xBF &&
         (static_cast<unsigned char>(text[at + 2]) & 0xFE) == 0xBE;
}

}  // namespace

SvgText::SvgText(TextSink sink) : sink_(std::move(sink)) { buffer_.reserve(kBufferSize); }

void SvgText::reserve(size_t size) {
  if (buffer_.size() + size > kBufferSize) flush();
}

SvgText& SvgText::operator<<(std::string_view text) {
  reserve(text.size());
  buffer_.append(text.data(), text.size());
  return *this;
}

SvgText& SvgText::operator<<(char c) {
  reserve(1);
  buffer_ += c;
  return *this;
}

SvgText& SvgText::operator<<(int64_t value) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof(digits), value);
  return *this << std::string_view(digits, static_cast<size_t>(result.ptr - digits));
}

int64_t toTenths(double value) { return std::llround(value * 10.0); }

void SvgText::tenths(int64_t scaled) {
  if (scaled < 0) {
    *this << '-';
    scaled = -scaled;
  }
  *this << scaled / 10;
  if (scaled % 10 != 0) *this << '.' << static_cast<char>('0' + scaled % 10);
}

void SvgText::hex(uint32_t value) {
  char digits[12];
  auto result = std::to_chars(digits, digits + sizeof(digits), value, 16);
  *this << std::string_view(digits, static_cast<size_t>(result.ptr - digits));
}

void SvgText::units(double value) {
  if (std::fabs(value) < kLargestWhole) {
    *this << static_cast<int64_t>(std::llround(value));
    return;
  }
  char digits[32];
  auto result = std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::scientific, 2);
  *this << std::string_view(digits, static_cast<size_t>(result.ptr - digits));
}

void SvgText::escaped(std::string_view text) {
  const std::string valid = replaceInvalidUtf8(text);
  for (size_t i = 0; i < valid.size(); ++i) {
    const char c = valid[i];
    if (forbiddenInXml(valid, i)) {
      // A forbidden U+FFFE or U+FFFF is three bytes long.
      if (static_cast<unsigned char>(c) == 0xEF) i += 2;
      *this << kReplacement;
    } else if (c == '<') {
      *this << "&lt;";
    } else if (c == '>') {
      *this << "&gt;";
    } else if (c == '&') {
      *this << "&amp;";
    } else {
      *this << c;
    }
  }
}

bool SvgText::flush() {
  if (!failed_ && !buffer_.empty()) failed_ = !sink_(buffer_.data(), buffer_.size());
  buffer_.clear();
  return !failed_;
}

void SvgPath::line(double fromX, double fromY, double toX, double toY) {
  const int64_t x0 = round(fromX), y0 = round(fromY);
  const int64_t x1 = round(toX), y1 = round(toY);
  if (!open_) {
    out_ << "<path ";
    if (!class_.empty()) out_ << "class=\"" << class_ << "\" ";
    out_ << "d=\"M";
    out_.tenths(x0);
    out_ << ' ';
    out_.tenths(y0);
    open_ = true;
  } else if (x0 != lastX_ || y0 != lastY_) {
    out_ << 'm';
    pair(x0 - lastX_, y0 - lastY_);
  }
  out_ << 'l';
  pair(x1 - x0, y1 - y0);
  lastX_ = x1;
  lastY_ = y1;
}

int64_t SvgPath::round(double value) const {
  if (precision_ == Precision::Tenth) return toTenths(value);
  return std::llround(value) * 10;
}

void SvgPath::pair(int64_t dx, int64_t dy) {
  out_.tenths(dx);
  // A minus sign separates the numbers by itself.
  if (dy >= 0) out_ << ' ';
  out_.tenths(dy);
}

void SvgPath::close() {
  if (open_) out_ << "\"/>\n";
  open_ = false;
}
