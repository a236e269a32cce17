// One JSON object on one line, built key by key in the order given, for the
// results the program prints for scripts. Texts are escaped, so any name or
// author keeps the line valid JSON.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class JsonLine {
 public:
  JsonLine& text(const char* key, std::string_view value);
  JsonLine& number(const char* key, int64_t value);
  JsonLine& object(const char* key, const JsonLine& inner);

  // The whole object, "{}" when no key was added.
  std::string str() const { return "{" + members_ + "}"; }

 private:
  void addKey(const char* key);

  std::string members_;
};
