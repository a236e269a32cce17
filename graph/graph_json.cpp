#include "graph/graph_json.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/format_pool.h"
#include "core/local_path.h"
#include "core/replacing_file.h"
#include "core/status.h"

namespace {

// Plain numbers longer than this switch to the scientific form.
constexpr int kMaxPlainLength = 9;
// Roughly what one node takes as text; sizing the buffer up front spares the
// regrowth of a 4 MB document.
constexpr size_t kBytesPerNode = 2048;
constexpr size_t kInitialBuffer = 4096;

template <typename Integer>
void appendInteger(std::string& out, Integer value) {
  char digits[16];
  auto result = std::to_chars(digits, digits + sizeof(digits), value);
  out.append(digits, result.ptr);
}

void appendQuoted(std::string& out, const char* text, size_t length) {
  out += '"';
  for (size_t i = 0; i < length; ++i) {
    char c = text[i];
    switch (c) {
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += c; break;
    }
  }
  out += '"';
}

// The shortest round-trip digits of a finite, non-negative float and the
// decimal exponent of its last digit: value = digits x 10^exponent.
struct ShortestDecimal {
  char digits[12];
  int count = 0;
  int exponent = 0;
};

ShortestDecimal shortestDecimal(float magnitude) {
  // Without a precision, to_chars gives the shortest digits that read back as
  // the same float, the nearest of them, an exact tie going to the even digit.
  char text[32];
  auto result = std::to_chars(text, text + sizeof(text), magnitude, std::chars_format::scientific);
  ShortestDecimal decimal;
  const char* p = text;
  for (; p < result.ptr && *p != 'e'; ++p) {
    if (*p != '.') decimal.digits[decimal.count++] = *p;
  }
  int scientificExponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, scientificExponent);
  decimal.exponent = scientificExponent - (decimal.count - 1);
  return decimal;
}

void appendFloat(std::string& out, float value) {
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  if (std::signbit(value)) out += '-';
  if (std::isinf(value)) {
    out += "inf";
    return;
  }
  ShortestDecimal decimal = shortestDecimal(std::fabs(value));
  const int count = decimal.count;
  const int before = count + decimal.exponent;                 // digits before the point
  const int after = decimal.exponent < 0 ? -decimal.exponent : 0;  // digits after it
  const int plainLength = (before > 1 ? before : 1) + 1 + (after > 1 ? after : 1);

  if (plainLength <= kMaxPlainLength) {
    if (before <= 0) {
      out += "0.";
      out.append(static_cast<size_t>(-before), '0');
      out.append(decimal.digits, count);
    } else if (before >= count) {
      out.append(decimal.digits, count);
      out.append(static_cast<size_t>(before - count), '0');
      out += ".0";
    } else {
      out.append(decimal.digits, before);
      out += '.';
      out.append(decimal.digits + before, count - before);
    }
    return;
  }
  out += decimal.digits[0];
  if (count > 1) {
    out += '.';
    out.append(decimal.digits + 1, count - 1);
  }
  out += 'e';
  appendInteger(out, before - 1);
}

// Writes the document token by token: every token on its own line, indented
// two blanks per level, with the commas between siblings.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void beginObject(const char* name = nullptr) { begin(name, '{'); }
  void beginArray(const char* name = nullptr) { begin(name, '['); }
  void endObject() { end('}'); }
  void endArray() { end(']'); }

  template <typename Integer>
  void integer(const char* name, Integer value) {
    token(name);
    appendInteger(out_, value);
  }
  void number(const char* name, float value) {
    token(name);
    appendFloat(out_, value);
  }
  void string(const char* name, const char* text, size_t length) {
    token(name);
    appendQuoted(out_, text, length);
  }
  void vector(const char* name, const Vec3& v) {
    beginArray(name);
    number(nullptr, v.x);
    number(nullptr, v.y);
    number(nullptr, v.z);
    endArray();
  }

 private:
  void begin(const char* name, char bracket) {
    token(name);
    out_ += bracket;
    ++depth_;
    afterStart_ = true;
  }
  void end(char bracket) {
    --depth_;
    separate(true);
    out_ += bracket;
    afterStart_ = false;
  }
  // A member (with a name) or an array element (without one).
  void token(const char* name) {
    separate(false);
    afterStart_ = false;
    if (name != nullptr) {
      out_ += '"';
      out_ += name;
      out_ += "\": ";
    }
  }
  void separate(bool isEnd) {
    if (first_) {
      first_ = false;
      return;
    }
    if (!afterStart_ && !isEnd) out_ += ',';
    out_ += '\n';
    out_.append(static_cast<size_t>(depth_) * 2, ' ');
  }

  std::string& out_;
  int depth_ = 0;
  bool first_ = true;
  bool afterStart_ = false;
};

void writeHeader(JsonWriter& json, const GraphHeader& header) {
  json.beginObject("header");
  json.integer("magic", header.magic);
  json.integer("version", header.version);
  json.integer("options", header.options);
  json.integer("length", header.length);
  json.integer("compressed", header.compressed);
  json.integer("uncompressed", header.uncompressed);
  json.endObject();
}

void writeExten(JsonWriter& json, const ExtenHeader* exten) {
  // Texts of exactly 32 bytes carry no terminating zero.
  const char* author = exten != nullptr ? exten->author : "";
  const char* modified = exten != nullptr ? exten->modified : "";
  json.beginObject("exten");
  json.string("author", author, strnlen(author, sizeof(ExtenHeader::author)));
  json.integer("mapSize", 0);
  json.string("modified", modified, strnlen(modified, sizeof(ExtenHeader::modified)));
  json.endObject();
}

void writeLink(JsonWriter& json, const Link& link) {
  json.beginObject();
  json.vector("velocity", link.velocity);
  json.integer("distance", link.distance);
  json.integer("flags", link.flags);
  json.integer("index", link.index);
  json.endObject();
}

void writeNode(JsonWriter& json, const Node& node) {
  json.beginObject();
  json.integer("number", node.number);
  json.integer("flags", node.flags);
  json.vector("origin", node.origin);
  json.vector("start", node.start);
  json.vector("end", node.end);
  json.number("radius", node.radius);
  json.number("light", node.light);
  json.number("display", node.display);
  json.beginArray("links");
  for (const Link& link : node.links) writeLink(json, link);
  json.endArray();
  json.beginObject("vis");
  json.integer("stand", node.vis.stand);
  json.integer("crouch", node.vis.crouch);
  json.endObject();
  json.endObject();
}

}  // namespace

std::string formatJsonFloat(float value) {
  std::string text;
  appendFloat(text, value);
  return text;
}

std::string graphJsonText(const GraphHeader& header, const std::vector<Node>& nodes,
                          const ExtenHeader* exten) {
  std::string text;
  text.reserve(kInitialBuffer + nodes.size() * kBytesPerNode);
  JsonWriter json(text);
  json.beginObject();
  writeHeader(json, header);
  writeExten(json, exten);
  json.beginArray("paths");
  for (const Node& node : nodes) writeNode(json, node);
  json.endArray();
  json.endObject();
  return text;
}

std::string graphJsonPath(const char* directory, const char* fileName) {
  return joinPath(directory, fileName) + ".json";
}

Status writeGraphJson(const char* fileName, const char* directory, const GraphHeader& header,
                      const std::vector<Node>& nodes, const ExtenHeader* exten) {
  const std::string path = graphJsonPath(directory, fileName);
  // A path cut to fit would name some other file; better no companion at all.
  if (!fitsFormatPool(path.c_str())) {
    return fileFailure("unable to name " + path, path, ENAMETOOLONG);
  }
  std::string text = graphJsonText(header, nodes, exten);
  // An older companion stays whole when the new one cannot be written.
  ReplacingFile file(path);
  if (!file.open()) {
    const int error = errno;
    return fileFailure("unable to create " + path, path, error);
  }
  if (!file.write(text.data(), text.size()) || !file.commit()) {
    const int error = errno;
    return fileFailure("unable to write " + path, path, error);
  }
  return Status();
}
