/*
 * Tests the viewer page. pageOf collects writeGraphHtml's output into a string, dataOf cuts out
 * the JSON in the page's data element, and JsonCheck tells whether that text is one well-formed
 * JSON value. The cases check that the template is filled, that the built-in files fetch nothing
 * and stay inside their elements, and that texts are escaped. They also check that numbers that
 * are not finite become null, that node records and changes keep their numbers, that a full graph
 * stays under a megabyte, and that a failed save carries the system's error.
 */
#include "draw/graph_html.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "draw/graph_html_file.h"
#include "draw/viewer_data.h"
#include "draw/viewer_files.h"
#include "tests/support/graph_generator.h"

namespace {

// The sink appends each piece and always accepts, so writeGraphHtml should never report a refused
// piece here.
std::string pageOf(const std::vector<Node>& nodes, const GraphPageTitle& title,
                   const SvgOverlay* overlay) {
  std::string page;
  EXPECT_TRUE(writeGraphHtml(nodes, title, overlay, [&](const char* data, size_t size) {
    page.append(data, size);
    return true;
  }));
  return page;
}

// The text inside the page's data element.
std::string dataOf(const std::string& page) {
  // The opening tag must match the template's exactly, attributes included; when it is absent the
  // result is empty, which JsonCheck rejects.
  const std::string open = "<script type=\"application/json\" id=\"graph\">";
  const size_t start = page.find(open);
  if (start == std::string::npos) return "";
  // When no closing tag follows, end is npos and substr takes the rest of the page.
  const size_t end = page.find("</script>", start);
  return page.substr(start + open.size(), end - start - open.size());
}

// Just enough of a JSON reader to tell whether a text is one valid value.
class JsonCheck {
 public:
  // Keeps a reference to text, so the string must outlive the checker; a temporary passed in the
  // same full expression, as in the tests, lives long enough.
  explicit JsonCheck(const std::string& text) : text_(text) {}
  // Valid only when one value parses and nothing but whitespace follows it: for "1 2" number()
  // stops at index 1, space() moves to 2, and 2 is not the size 3, so it fails.
  bool valid() {
    const bool ok = value();
    space();
    return ok && at_ == text_.size();
  }

 private:
  void space() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  // Skips whitespace first, so ',', ':' and closing brackets may have spaces around them.
  bool take(char c) {
    space();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // No space() here because value() has already skipped it; only the literal's bytes are matched,
  // so in "nullx" the "x" is left for the caller to reject.
  bool word(const char* w) {
    const std::string expected(w);
    if (text_.compare(at_, expected.size(), expected) != 0) return false;
    at_ += expected.size();
    return true;
  }
  // Dispatches on the first byte; anything else goes to number(), which fails only when not one
  // number character follows.
  bool value() {
    space();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') return list('}', true);
    if (c == '[') return list(']', false);
    if (c == '"') return string();
    if (c == 'n') return word("null");
    if (c == 't') return word("true");
    if (c == 'f') return word("false");
    return number();
  }
  // Serves objects (keyed: each member a string key, then ':') and arrays; the first ++at_ steps
  // over the bracket value() already saw. A trailing comma fails: in "[1,]" value() meets ']', and
  // number() reads nothing.
  bool list(char close, bool keyed) {
    ++at_;
    if (take(close)) return true;
    do {
      if (keyed) {
        space();
        if (!string() || !take(':')) return false;
      }
      if (!value()) return false;
    } while (take(','));
    return take(close);
  }
  // Reads to the next unescaped quote; a backslash skips the byte after it, so \" does not end the
  // string. Raw bytes below 0x20 fail, while the escape sequences themselves are not checked.
  bool string() {
    if (text_[at_] != '"') return false;
    for (++at_; at_ < text_.size(); ++at_) {
      const unsigned char c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') ++at_;
    }
    return false;
  }
  // Accepts any run of sign, digit, dot and exponent characters, so "1-2" passes; "nan" and "inf"
  // still fail, since their first letters are not in the set.
  bool number() {
    const size_t start = at_;
    while (at_ < text_.size() && std::string("+-0123456789.eE").find(text_[at_]) != std::string::npos) {
      ++at_;
    }
    return at_ > start;
  }

  const std::string& text_;
  // Index of the next unread byte of text_.
  size_t at_ = 0;
};

// The data's start is compared as written, so file must come before author, with no spaces between
// the JSON tokens.
TEST(GraphHtml, HoldsItsScriptStyleAndValidData) {
  const std::vector<Node> nodes = bench::generateGraph(40);
  const std::string page = pageOf(nodes, {"de_dust.graph", "Mapper Joe"}, nullptr);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  // A "{{" left behind means the template has a marker with no closing "}}", which fillPage copies
  // as it stands, or an embedded text holds "{{".
  EXPECT_EQ(page.find("{{"), std::string::npos) << "a place of the template left unfilled";
  EXPECT_NE(page.find(kViewerStyle), std::string::npos);
  EXPECT_NE(page.find(kViewerScript), std::string::npos);
  const std::string data = dataOf(page);
  EXPECT_TRUE(JsonCheck(data).valid()) << data;
  EXPECT_EQ(data.rfind("{\"file\":\"de_dust.graph\",\"author\":\"Mapper Joe\",", 0), 0u);
  EXPECT_NE(data.find("\"changes\":null"), std::string::npos);
}

// The page may hold nothing that loads from elsewhere, and the files built
// into it nothing that would end their element early.
TEST(GraphHtml, EmbeddedFilesFetchNothingAndStayInTheirElements) {
  // These strings are rejected anywhere in the files, comments included.
  for (const std::string_view file : {kViewerPage, kViewerStyle, kViewerScript}) {
    for (const char* outside : {"http:", "https:", "//cdn", "src=", "@import", "url("}) {
      EXPECT_EQ(file.find(outside), std::string_view::npos) << outside;
    }
  }
  // Either sequence would close the element in an HTML parser and turn the rest of the file into
  // page markup.
  EXPECT_EQ(kViewerScript.find("</script"), std::string_view::npos);
  EXPECT_EQ(kViewerStyle.find("</style"), std::string_view::npos);
}

TEST(GraphHtml, TextsThatCouldBreakThePageAreEscaped) {
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"</script><script>alert(1)</script>",
       "\"\\u003c/script>\\u003cscript>alert(1)\\u003c/script>\""},
      {"<!-- x", "\"\\u003c!-- x\""},
      {"a\"b\\c\n", "\"a\\\"b\\\\c\\n\""},
      // Ill-formed UTF-8 (a lone continuation byte, a cut sequence) shows as U+FFFD.
      {"ab\x80" "c\xE2\x82", "\"ab\xEF\xBF\xBD" "c\xEF\xBF\xBD\""},
      {"Jos\xC3\xA9", "\"Jos\xC3\xA9\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pageJsonString(c.text), c.json) << c.text;
    const std::string data = dataOf(pageOf(bench::generateGraph(3), {c.text, c.text}, nullptr));
    EXPECT_EQ(data.find('<'), std::string::npos) << c.text;
    EXPECT_TRUE(JsonCheck(data).valid()) << data;
  }
}

// NaN and minus infinity must become null, while 3e38, near the top of float's range, must still
// print as a number.
TEST(GraphHtml, NumbersThatAreNotFiniteBecomeNull) {
  std::vector<Node> nodes = bench::generateGraph(4);
  nodes[1].origin.x = std::numeric_limits<float>::quiet_NaN();
  nodes[2].origin.z = -std::numeric_limits<float>::infinity();
  nodes[3].origin.y = 3.0e38f;
  const std::string data = dataOf(pageOf(nodes, {}, nullptr));
  EXPECT_TRUE(JsonCheck(data).valid()) << data;
  // x is the first field of a node's array, so its null follows "["; z sits between other fields,
  // so its null has commas on both sides.
  EXPECT_NE(data.find("[null,"), std::string::npos) << data;
  EXPECT_NE(data.find(",null,"), std::string::npos) << data;
  EXPECT_NE(data.find("3e+38"), std::string::npos) << data;
  EXPECT_EQ(data.find("nan"), std::string::npos);
  EXPECT_EQ(data.find("inf"), std::string::npos);
}

TEST(GraphHtml, NodesCarryTheirRecordAndTheChangesTheirNumbers) {
  std::vector<Node> nodes(2);
  nodes[0].origin = {1.5f, -2.0f, 36.0f};
  nodes[0].flags = NodeFlag::Camp;
  nodes[0].radius = 32.0f;
  nodes[0].number = 0;
  nodes[0].start = {0.0f, 90.0f, 0.0f};
  // Every slot starts empty, so node 0's record shows only link 3, as index, flags and distance,
  // and node 1's shows an empty list.
  for (Link& link : nodes[0].links) link = emptyLink();
  for (Link& link : nodes[1].links) link = emptyLink();
  nodes[0].links[3].index = 1;
  nodes[0].links[3].flags = LinkFlag::Keep;
  nodes[0].links[3].distance = 67;
  nodes[1].origin = {10.0f, 0.0f, 36.0f};
  nodes[1].number = 1;
  // Node 1 leads nowhere: cut off.
  // Node 5 was number 12 in the file as read; node 1 had a link to 4096.
  const SvgOverlay overlay{{{0, 1}}, {{5, {7.0f, 8.0f, 9.0f}, 12}}, {{1, 4096, false}}};
  const std::string data = dataOf(pageOf(nodes, {"m.graph", ""}, &overlay));
  EXPECT_TRUE(JsonCheck(data).valid()) << data;
  EXPECT_NE(data.find("[1.5,-2,36,8,32,0,0,0,[1,1,67],[0,90,0,0,0,0]]"), std::string::npos) << data;
  EXPECT_NE(data.find("[10,0,36,0,0,1,0,1,[],[0,0,0,0,0,0]]"), std::string::npos) << data;
  // A deleted node is written as its number from the file (12) and its origin, without its index
  // 5; a repaired link is written as node and target, without its third field.
  EXPECT_NE(data.find("\"changes\":{\"removedLinks\":[0,1],\"deletedNodes\":[[12,7,8,9]],"
                      "\"repairedLinks\":[1,4096]}"),
            std::string::npos)
      << data;
}

// kMaxNodes generated nodes must fit in less than 1 MiB of page, the embedded script and style
// included.
TEST(GraphHtml, AFullGraphStaysUnderOneMegabyte) {
  const std::vector<Node> nodes = bench::generateGraph(kMaxNodes);
  const std::string page = pageOf(nodes, {"big.graph", "someone"}, nullptr);
  EXPECT_LT(page.size(), 1024u * 1024u);
  EXPECT_TRUE(JsonCheck(dataOf(page)).valid());
}

#ifdef __linux__
// On Linux, writes to /dev/full fail with ENOSPC, so the status must carry that errno and the log
// one line with the system's text in brackets.
TEST(SaveGraphHtml, AFailedWriteCarriesTheSystemReason) {
  DiagnosticList log;
  const Status saved = saveGraphHtml("/dev", "full", bench::generateGraph(kMaxNodes), {}, nullptr, log);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.what(), "Unable to write viewer full");
  EXPECT_EQ(saved.systemError(), ENOSPC);
  EXPECT_EQ(log.messages(), (std::vector<std::string>{"Unable to write viewer full (" +
                                                      saved.systemText() + ")."}));
}
#endif

}  // namespace
