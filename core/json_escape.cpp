#include "core/json_escape.h"

#include <cstdio>

#include "core/utf8.h"

namespace {

// The short escapes JSON defines; other control bytes take the \u form.
const char* shortEscape(char byte) {
  switch (byte) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: return nullptr;
  }
}

}  // namespace

std::string escapeJsonString(std::string_view text) {
  std::string escaped;
  // Every byte yields at least one output character, so the input length is a lower bound.
  escaped.reserve(text.size());
  for (char byte : text) {
    if (const char* escape = shortEscape(byte)) {
      escaped += escape;
    } else if (static_cast<unsigned char>(byte) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof(code), "\\u%04x", static_cast<unsigned>(byte));
      escaped += code;
    } else {
      escaped += byte;
    }
  }
  return escaped;
}

std::string escapeJsonText(std::string_view text) {
  return escapeJsonString(replaceInvalidUtf8(text));
}
