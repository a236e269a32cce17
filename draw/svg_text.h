// Buffered text output for the graph pictures: markup goes into a fixed-size
// buffer that is handed to the caller's sink whenever it fills, so a picture
// of any size is written without holding it in memory. Numbers are written
// with the same bytes on every platform and in every locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Takes the next piece of the text; false stops the writing.
using TextSink = std::function<bool(const char* data, size_t size)>;

// A picture coordinate as a whole number of tenths of a pixel, rounded.
int64_t toTenths(double value);

class SvgText {
 public:
  explicit SvgText(TextSink sink);

  SvgText& operator<<(std::string_view text);
  SvgText& operator<<(char c);
  SvgText& operator<<(int64_t value);
  SvgText& operator<<(int32_t value) { return *this << static_cast<int64_t>(value); }
  // Rounded to one decimal; a zero decimal is left out ("12", "12.5", "-0.5").
  // REQUIRES: |value| < 1e15.
  void tenths(double value) { tenths(toTenths(value)); }
  // A count of tenths, written as above.
  void tenths(int64_t count);
  void hex(uint32_t value);
  // A world quantity for people: rounded to whole units, or in exponent form
  // when it is too large for that. REQUIRES: finite.
  void units(double value);
  // Text of unknown origin (a file name, an author) as XML character data:
  // markup characters escaped, bytes that are not UTF-8 and characters that
  // XML forbids replaced.
  void escaped(std::string_view text);

  // Hands over what is buffered. False once any write has failed; nothing
  // reaches the sink after a failure.
  bool flush();

 private:
  void reserve(size_t size);

  TextSink sink_;
  std::string buffer_;
  bool failed_ = false;
};

// The lines of one <path> element, opened by the first line and left out when
// there is none. Each line after the first continues from where the previous
// one ended when it can, and points after the first are relative: both keep
// long lists of lines short.
class SvgPath {
 public:
  // Links run between node centres that lie under the node circles, so their
  // ends need no fraction of a pixel; short marks such as ticks do.
  enum class Precision { Tenth, WholePixel };

  // An empty class writes a <path> without one.
  SvgPath(SvgText& out, std::string_view cssClass, Precision precision = Precision::Tenth)
      : out_(out), class_(cssClass), precision_(precision) {}
  ~SvgPath() { close(); }
  SvgPath(const SvgPath&) = delete;
  SvgPath& operator=(const SvgPath&) = delete;

  void line(double fromX, double fromY, double toX, double toY);
  // Ends the element; further lines open a new one.
  void close();

 private:
  void pair(int64_t dx, int64_t dy);
  int64_t round(double value) const;

  SvgText& out_;
  std::string_view class_;
  Precision precision_;
  bool open_ = false;
  int64_t lastX_ = 0;
  int64_t lastY_ = 0;
};
