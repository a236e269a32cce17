/*
 * Appends each member to members_ as it is added: addKey puts a comma before every key but the
 * first, then the escaped key and a colon; object() embeds the inner line's str() unchanged.
 */
#include "app/json_line.h"

#include "core/json_escape.h"

void JsonLine::addKey(const char* key) {
  if (!members_.empty()) {
    members_ += ',';
  }
  members_ += '"';
  members_ += escapeJsonString(key);
  members_ += "\":";
}

JsonLine& JsonLine::text(const char* key, std::string_view value) {
  addKey(key);
  members_ += '"';
  members_ += escapeJsonText(value);
  members_ += '"';
  return *this;
}

JsonLine& JsonLine::number(const char* key, int64_t value) {
  addKey(key);
  members_ += std::to_string(value);
  return *this;
}

JsonLine& JsonLine::object(const char* key, const JsonLine& inner) {
  addKey(key);
  members_ += inner.str();
  return *this;
}
