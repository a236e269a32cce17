#include "core/utf8.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// The bytes a well-formed sequence starting with `lead` holds (0 for a byte
// that cannot start one), and the range its second byte must fall in: the
// narrow ranges after E0, ED, F0 and F4 shut out overlong forms, surrogates
// and code points above U+10FFFF.
struct LeadByte {
  size_t length;
  uint8_t secondLow;
  uint8_t secondHigh;
};

LeadByte describeLead(uint8_t lead) {
  if (lead < 0x80) return {1, 0, 0};
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// How many bytes from `at` belong to the sequence begun there: all of them
// when it is well formed, else the bytes up to the first that does not fit.
size_t fittingBytes(std::string_view text, size_t at, const LeadByte& lead) {
  size_t count = 1;
  while (count < lead.length && at + count < text.size()) {
    const uint8_t byte = static_cast<uint8_t>(text[at + count]);
    const uint8_t low = count == 1 ? lead.secondLow : 0x80;
    const uint8_t high = count == 1 ? lead.secondHigh : 0xBF;
    if (byte < low || byte > high) {
      break;
    }
    ++count;
  }
  return count;
}

}  // namespace

std::string replaceInvalidUtf8(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const LeadByte lead = describeLead(static_cast<uint8_t>(text[at]));
    if (lead.length == 0) {
      result += kReplacement;
      ++at;
      continue;
    }
    const size_t count = fittingBytes(text, at, lead);
    if (count == lead.length) {
      result.append(text.substr(at, count));
    } else {
      result += kReplacement;
    }
    at += count;
  }
  return result;
}
