/*
 * Checks the JSON companion writer from three sides: float formatting, the exact document text,
 * and file handling. The float tests compare formatJsonFloat with fixed texts and then sweep
 * seeded random bit patterns that must read back through strtof unchanged. The document tests
 * build nodes by hand or with oneNodeGraph and compare graphJsonText output, either whole or by
 * indented substrings, so nesting and separators are pinned as well as values. The file tests run
 * in a fresh JsonDir directory and inspect what writeGraphJson and saveGraphFile leave on disk and
 * report through Status or the diagnostic list. A last test, skipped without python3, feeds
 * generated graphs to a real JSON parser.
 */
#include "graph/graph_json.h"

#include "graph/graph.h"
#include "graph/graph_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh directory per test, removed with everything in it.
class JsonDir : public ::testing::Test {
 protected:
  // Walks every depth below root and keeps only non-directories, so an empty result proves that a
  // failed write left no file of any name behind, a stray temporary or a file under a cut name
  // included.
  std::vector<fs::path> filesBelow(const fs::path& root) const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_directory()) files.push_back(entry.path());
    }
    return files;
  }

  // temp_ is declared before dir_ and members are built in declaration order, so dir_ can take
  // temp_'s path; swapping the two would read temp_ before it exists.
  TempDir temp_;
  const fs::path dir_ = temp_.path();
};

// Binary mode keeps line endings untranslated, so the byte-for-byte comparisons see exactly the
// bytes that were written.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// uncompressed is derived as length times kNodeSize, so length 1 gives kNodeSize, the 220 in the
// one-node document; compressed is passed in because nothing here compresses.
GraphHeader savedHeader(int32_t options, int32_t length, int32_t compressed) {
  GraphHeader header;
  header.magic = kGraphMagic;
  header.version = kGraphVersion;
  header.options = options;
  header.length = length;
  header.compressed = compressed;
  header.uncompressed = length * kNodeSize;
  return header;
}

// --- numbers ---------------------------------------------------------------

struct FloatCase {
  float value;
  const char* text;
};

// Each row follows appendFloat's choice. For 12345678.0f the digits are 12345678 with exponent 0,
// so there are 8 digits before the point, the plain length is 8+1+1=10 and the text is scientific,
// "1.2345678e7". For 1234567.0f that length is 9, so it stays plain. For 0.0000001f, digit 1 with
// exponent -7 gives before=-6 and after=7, length 1+1+7=9, plain "0.0000001"; for 1e-8f the length
// is 10, giving "1e-8".
TEST(GraphJsonFloat, WritesShortestDigitsInPlainOrScientificForm) {
  const FloatCase cases[] = {
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {1.5f, "1.5"},
      {100.0f, "100.0"},
      {32.0f, "32.0"},
      {0.1f, "0.1"},
      {0.00001f, "0.00001"},
      {36.03125f, "36.03125"},
      {-1234.5f, "-1234.5"},
      {1000000.0f, "1000000.0"},
      {123456.78f, "123456.78"},
      {1e7f, "1e7"},
      {12345678.0f, "1.2345678e7"},
      {0.0000001f, "0.0000001"},
      {1e-8f, "1e-8"},
      {1.5e-7f, "1.5e-7"},
      {0.12345679f, "1.2345679e-1"},
      {std::numeric_limits<float>::max(), "3.4028235e38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {-std::numeric_limits<float>::denorm_min(), "-1e-45"},
      // Exactly between 4096.0312 and 4096.0313: the even last digit wins.
      {4096.03125f, "4096.0312"},
      // Nine characters is still plain, ten is not.
      {1234567.0f, "1234567.0"},
      {1e8f, "1e8"},
      {-12345678.0f, "-1.2345678e7"},
      {0.5f, "0.5"},
      {123.0f, "123.0"},
      {2.0f, "2.0"},
  };
  // Streaming the expected text names the failing row, since the float value alone may print
  // ambiguously.
  for (const FloatCase& c : cases) {
    EXPECT_EQ(formatJsonFloat(c.value), c.text) << "value " << c.text;
  }
}

// appendFloat tests for NaN before writing any sign, so a negated NaN still prints "nan", while
// infinities keep their minus sign.
TEST(GraphJsonFloat, WritesNanAndInfinitiesByName) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(formatJsonFloat(nan), "nan");
  EXPECT_EQ(formatJsonFloat(-nan), "nan");
  EXPECT_EQ(formatJsonFloat(inf), "inf");
  EXPECT_EQ(formatJsonFloat(-inf), "-inf");
}

// Every finite float, whatever its bits, reads back unchanged, and only texts
// longer than nine characters (sign aside) take the scientific form.
TEST(GraphJsonFloat, EveryFiniteValueReadsBackAsTheSameFloat) {
  // A fixed seed gives the same 200000 patterns on every run, so a failure can be reproduced.
  std::mt19937 random(20240611);
  for (int i = 0; i < 200000; ++i) {
    uint32_t bits = random();
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    // Non-finite patterns are covered by the named test above; "nan" as text could not give back
    // each NaN's own bits anyway.
    if (!std::isfinite(value)) continue;
    std::string text = formatJsonFloat(value);
    float back = std::strtof(text.c_str(), nullptr);
    uint32_t backBits;
    std::memcpy(&backBits, &back, sizeof(backBits));
    // Comparing bits rather than floats also separates -0.0 from 0.0, which == would treat as
    // equal.
    ASSERT_EQ(backBits, bits) << text;
    std::string unsignedText = text[0] == '-' ? text.substr(1) : text;
    // Every plain text must fit the nine-character limit and hold a point: appendFloat's plain
    // branch always writes "0.", ".0" or a '.' between the digits.
    if (unsignedText.find('e') == std::string::npos) {
      ASSERT_LE(unsignedText.size(), 9u) << text;
      ASSERT_NE(unsignedText.find('.'), std::string::npos) << text;
    }
  }
}

// --- the document ------------------------------------------------------------

const char* const kOneNodeDocument = R"json({
  "header": {
    "magic": 1330796111,
    "version": 1,
    "options": 72,
    "length": 1,
    "compressed": 32,
    "uncompressed": 220
  },
  "exten": {
    "author": "",
    "mapSize": 0,
    "modified": ""
  },
  "paths": [
    {
      "number": 0,
      "flags": 0,
      "origin": [
        -1234.5,
        2.0,
        36.03125
      ],
      "start": [
        0.0,
        0.0,
        0.0
      ],
      "end": [
        0.0,
        0.0,
        0.0
      ],
      "radius": 32.0,
      "light": 0.0,
      "display": 0.0,
      "links": [
        {
          "velocity": [
            0.0,
            0.0,
            0.0
          ],
          "distance": 0,
          "flags": 0,
          "index": -1
        },
        {
          "velocity": [
            0.0,
            0.0,
            0.0
          ],
          "distance": 0,
          "flags": 0,
          "index": -1
        },
        {
          "velocity": [
            0.0,
            0.0,
            0.0
          ],
          "distance": 0,
          "flags": 0,
          "index": -1
        },
        {
          "velocity": [
            0.0,
            0.0,
            0.0
          ],
          "distance": 0,
          "flags": 0,
          "index": -1
        },
        {
          "velocity": [
            0.0,
            0.0,
            0.0
          ],
          "distance": 0,
          "flags": 0,
          "index": -1
        },
        {
          "velocity": [
            0.0,
            0.0,
            0.0
          ],
          "distance": 0,
          "flags": 0,
          "index": -1
        },
        {
          "velocity": [
            0.0,
            0.0,
            0.0
          ],
          "distance": 0,
          "flags": 0,
          "index": -1
        },
        {
          "velocity": [
            0.0,
            0.0,
            0.0
          ],
          "distance": 0,
          "flags": 0,
          "index": -1
        }
      ],
      "vis": {
        "stand": 0,
        "crouch": 0
      }
    }
  ]
})json";

// Fields left unset keep Node's defaults, which the document shows as zeros; each link slot set by
// emptyLink() shows up with zero velocity, distance and flags and index -1.
std::vector<Node> oneNodeGraph() {
  Node node;
  node.origin = {-1234.5f, 2.0f, 36.03125f};
  node.radius = 32.0f;
  for (Link& link : node.links) link = emptyLink();
  return {node};
}

// Options 0x48 is Compressed (0x08) with Exten (0x40), printed as 72; the default ExtenHeader
// gives empty texts.
TEST(GraphJsonDocument, OneNodeGraphIsWrittenByteForByte) {
  ExtenHeader exten;
  std::string text = graphJsonText(savedHeader(0x48, 1, 32), oneNodeGraph(), &exten);
  EXPECT_EQ(text, kOneNodeDocument);
}

TEST_F(JsonDir, FileIsNamedAfterTheGraphAndHoldsTheDocumentWhole) {
  fs::create_directories(dir_ / "graph");
  const std::string directory = (dir_ / "graph").string();
  ExtenHeader exten;
  ASSERT_TRUE(writeGraphJson("map1.graph", directory.c_str(), savedHeader(0x48, 1, 32),
                             oneNodeGraph(), &exten)
                  .ok());

  // Exactly one file under the fixture shows that no temporary or second file was left, and its
  // name keeps ".graph" with ".json" appended after it.
  std::vector<fs::path> files = filesBelow(dir_);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], dir_ / "graph" / "map1.graph.json");
  std::string bytes = readAll(files[0]);
  EXPECT_EQ(bytes, kOneNodeDocument);
  ASSERT_FALSE(bytes.empty());
  // The document ends on its closing brace with no trailing newline.
  EXPECT_EQ(bytes.back(), '}');
}

TEST_F(JsonDir, ExistingFileIsReplacedWhole) {
  const std::string directory = dir_.string();
  {
    // The old file of 10000 bytes is longer than the new document, so a write in place without
    // truncation would leave a tail of 'x' that the exact comparison below would catch.
    std::ofstream old(dir_ / "map1.graph.json", std::ios::binary);
    old << std::string(10000, 'x');
  }
  ExtenHeader exten;
  ASSERT_TRUE(writeGraphJson("map1.graph", directory.c_str(), savedHeader(0x48, 1, 32),
                             oneNodeGraph(), &exten)
                  .ok());
  EXPECT_EQ(readAll(dir_ / "map1.graph.json"), kOneNodeDocument);
}

// Saving a graph with its companion asked for leaves the companion next to it,
// describing the header that was actually written.
TEST_F(JsonDir, SavedGraphGetsItsCompanionOnlyWhenAskedFor) {
  const std::string directory = dir_.string();
  ExtenHeader exten;
  Graph graph;
  graph.nodes = oneNodeGraph();
  DiagnosticList log;
  // With JsonCompanion::Skip the graph is saved but no companion may appear next to it.
  ASSERT_TRUE(saveGraphFile(graph, directory.c_str(), "plain.graph", 0x48, &exten,
                            JsonCompanion::Skip, log).ok());
  EXPECT_FALSE(fs::exists(dir_ / "plain.graph.json"));

  ASSERT_TRUE(saveGraphFile(graph, directory.c_str(), "map1.graph", 0x48, &exten,
                            JsonCompanion::Write, log).ok());
  const std::string graphBytes = readAll(dir_ / "map1.graph");
  GraphHeader written;
  ASSERT_GE(graphBytes.size(), sizeof(written));
  // GraphHeader is packed to 24 bytes matching the file's leading bytes, so a plain copy recovers
  // the header that was actually written.
  std::memcpy(&written, graphBytes.data(), sizeof(written));
  // The companion must equal the document built from that read-back header, so it reflects the
  // written compressed size rather than one the caller supplied.
  EXPECT_EQ(readAll(dir_ / "map1.graph.json"), graphJsonText(written, graph.nodes, &exten));
  // This graph's 220 bytes compress to 32, so the file is the example document.
  EXPECT_EQ(written.compressed, 32);
  EXPECT_EQ(readAll(dir_ / "map1.graph.json"), kOneNodeDocument);
}

// The graph is what matters: it is saved all the same, and the sink hears
// that its companion is missing, and why, at the level a user is shown.
TEST_F(JsonDir, ACompanionThatCannotBeWrittenIsAWarningWithTheReason) {
  // A directory under the companion's name makes creating it fail, while the graph file itself can
  // still be written.
  fs::create_directories(dir_ / "map1.graph.json");
  const std::string directory = dir_.string();
  ExtenHeader exten;
  Graph graph;
  graph.nodes = oneNodeGraph();
  DiagnosticList log;
  ASSERT_TRUE(saveGraphFile(graph, directory.c_str(), "map1.graph", 0x48, &exten,
                            JsonCompanion::Write, log).ok());
  EXPECT_TRUE(fs::is_regular_file(dir_ / "map1.graph"));
  std::vector<Diagnostic> warnings;
  for (const Diagnostic& entry : log.entries()) {
    if (entry.level == kLevelWarning) warnings.push_back(entry);
  }
  ASSERT_EQ(warnings.size(), 1u);
  // The reason is the system's: it differs between systems.
  const std::string& message = warnings[0].message;
  // Only the frame of the message is fixed: this start, a reason of at least one character, then
  // ")." at the end.
  const std::string start =
      "map1.graph: Unable to write the JSON companion " + directory + "/map1.graph.json (";
  EXPECT_EQ(message.rfind(start, 0), 0u) << message;
  EXPECT_GT(message.size(), start.size() + 2) << message;
  EXPECT_EQ(message.substr(message.size() - 2), ").") << message;
}

// Header fields are printed without checks, so -5 and INT32_MIN come out as they are. With no
// nodes the "paths" array closes on the following line, and a null exten still yields the "exten"
// object with empty texts and mapSize 0.
TEST(GraphJsonDocument, HeaderFieldsAreWrittenAsGiven) {
  GraphHeader header;
  header.magic = kGraphMagic;
  header.version = 1;
  header.options = 0x68;
  header.length = 2048;
  header.compressed = -5;
  header.uncompressed = std::numeric_limits<int32_t>::min();
  std::string text = graphJsonText(header, {}, nullptr);
  const char* expected =
      "{\n"
      "  \"header\": {\n"
      "    \"magic\": 1330796111,\n"
      "    \"version\": 1,\n"
      "    \"options\": 104,\n"
      "    \"length\": 2048,\n"
      "    \"compressed\": -5,\n"
      "    \"uncompressed\": -2147483648\n"
      "  },\n"
      "  \"exten\": {\n"
      "    \"author\": \"\",\n"
      "    \"mapSize\": 0,\n"
      "    \"modified\": \"\"\n"
      "  },\n"
      "  \"paths\": [\n"
      "  ]\n"
      "}";
  EXPECT_EQ(text, expected);
}

// Integers keep the width they are stored with: link flags and visibility are
// unsigned 16-bit, the link index signed 16-bit, everything else signed 32-bit.
TEST(GraphJsonDocument, IntegersArePrintedFromTheirStoredWidths) {
  Node node;
  // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
  node.number = -2147483647 - 1;
  node.flags = -1;
  node.links[0].distance = 2147483647;
  // 0xFFFF must print as 65535, which shows the field is read as unsigned 16-bit; a signed read
  // would give -1.
  node.links[0].flags = 0xFFFF;
  node.links[0].index = -32768;
  node.links[1].index = 32767;
  // Likewise 0x8001 must print as 32769, not as a negative number.
  node.links[1].flags = 0x8001;
  node.vis.stand = 65535;
  node.vis.crouch = 40000;
  std::string text = graphJsonText(savedHeader(0x48, 1, 40), {node}, nullptr);

  // The search strings include their indentation, which pins the nesting: six blanks for node
  // members, ten for link members, eight for vis members.
  EXPECT_NE(text.find("      \"number\": -2147483648,\n      \"flags\": -1,\n"), std::string::npos);
  EXPECT_NE(text.find("          \"distance\": 2147483647,\n"
                      "          \"flags\": 65535,\n"
                      "          \"index\": -32768\n"),
            std::string::npos);
  EXPECT_NE(text.find("          \"distance\": 0,\n"
                      "          \"flags\": 32769,\n"
                      "          \"index\": 32767\n"),
            std::string::npos);
  EXPECT_NE(text.find("      \"vis\": {\n"
                      "        \"stand\": 65535,\n"
                      "        \"crouch\": 40000\n"
                      "      }\n"),
            std::string::npos);
}

// Node fields land under their own keys, link slots in order.
TEST(GraphJsonDocument, FloatFieldsAreWrittenUnderTheirOwnKeys) {
  Node node;
  node.origin = {1.0f, 2.0f, 3.0f};
  node.start = {4.0f, 5.0f, 6.0f};
  node.end = {7.0f, 8.0f, 9.0f};
  node.radius = 10.0f;
  node.light = 11.0f;
  node.display = 12.0f;
  // Only the last slot gets a velocity, so the second search places 13, 14 and 15 directly before
  // the links array closes; its index of 0 is the default for a slot that emptyLink() did not set.
  node.links[7].velocity = {13.0f, 14.0f, 15.0f};
  std::string text = graphJsonText(savedHeader(0x48, 1, 40), {node}, nullptr);

  EXPECT_NE(text.find("\"origin\": [\n        1.0,\n        2.0,\n        3.0\n      ],\n"
                      "      \"start\": [\n        4.0,\n        5.0,\n        6.0\n      ],\n"
                      "      \"end\": [\n        7.0,\n        8.0,\n        9.0\n      ],\n"
                      "      \"radius\": 10.0,\n"
                      "      \"light\": 11.0,\n"
                      "      \"display\": 12.0,\n"),
            std::string::npos);
  // The last slot's velocity, then the end of the links array.
  EXPECT_NE(text.find("            13.0,\n            14.0,\n            15.0\n          ],\n"
                      "          \"distance\": 0,\n          \"flags\": 0,\n          \"index\": 0\n"
                      "        }\n      ],\n      \"vis\""),
            std::string::npos);
}

// --- strings -------------------------------------------------------------------

TEST(GraphJsonDocument, SevenBytesAreEscapedAndEveryOtherByteIsKept) {
  ExtenHeader exten;
  // Seven escapes, an unescaped control byte and DEL, then UTF-8 "Жё".
  const char author[] = "a\bb\tc\nd\fe\rf\"g\\h\x01\x7F\xD0\x96\xD1\x91";
  static_assert(sizeof(author) <= sizeof(exten.author), "fits the record");
  // sizeof(author) includes the terminating zero, so the copy ends the text inside the field.
  std::memcpy(exten.author, author, sizeof(author));
  // Nine bytes are the eight characters of the text and its terminating zero.
  std::memcpy(exten.modified, "2024\t\"x\"", 9);
  std::string text = graphJsonText(savedHeader(0x48, 0, 0), {}, &exten);

  const std::string expected =
      "  \"exten\": {\n"
      "    \"author\": \"a\\bb\\tc\\nd\\fe\\rf\\\"g\\\\h\x01\x7F\xD0\x96\xD1\x91\",\n"
      "    \"mapSize\": 0,\n"
      "    \"modified\": \"2024\\t\\\"x\\\"\"\n"
      "  },\n";
  // 0x01, 0x7F and the UTF-8 bytes appear raw in the expected text because appendQuoted escapes
  // only its seven listed characters and copies every other byte.
  EXPECT_NE(text.find(expected), std::string::npos) << text;
}

// Texts that fill all 32 bytes have no terminating zero; the next field must
// not leak into them.
TEST(GraphJsonDocument, FullLengthTextsStopAtTheirFieldEnd) {
  ExtenHeader exten;
  // Neither field holds a zero, so only writeExten's strnlen limit of 32 stops author from running
  // on into mapSize and modified.
  std::memset(exten.author, 'A', sizeof(exten.author));
  std::memset(exten.modified, 'M', sizeof(exten.modified));
  std::string text = graphJsonText(savedHeader(0x48, 0, 0), {}, &exten);

  EXPECT_NE(text.find("    \"author\": \"" + std::string(32, 'A') + "\",\n"), std::string::npos);
  EXPECT_NE(text.find("    \"modified\": \"" + std::string(32, 'M') + "\"\n"), std::string::npos);
}

// --- files that cannot be written ----------------------------------------------

TEST_F(JsonDir, MissingDirectoryIsSkippedSilently) {
  const std::string directory = (dir_ / "no" / "such" / "dir").string();
  ExtenHeader exten;
  // Capturing both streams shows that writeGraphJson reports only through its Status and prints
  // nothing, leaving what to say to its caller.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const Status written = writeGraphJson("map1.graph", directory.c_str(),
                                        savedHeader(0x48, 1, 32), oneNodeGraph(), &exten);
  EXPECT_EQ(written.what(), "unable to create " + directory + "/map1.graph.json");
  // The directory is missing, so the open of the new file fails with ENOENT and nothing is created
  // anywhere below the fixture.
  EXPECT_EQ(written.systemError(), ENOENT);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(filesBelow(dir_).empty());
}

TEST_F(JsonDir, DirectoryInPlaceOfTheFileIsSkippedSilently) {
  fs::create_directories(dir_ / "map1.graph.json");
  const std::string directory = dir_.string();
  const Status written = writeGraphJson("map1.graph", directory.c_str(),
                                        savedHeader(0x48, 1, 32), oneNodeGraph(), nullptr);
  EXPECT_EQ(written.what(), "unable to create " + directory + "/map1.graph.json");
  EXPECT_NE(written.systemError(), 0);
  // The directory standing at the companion's path survives, and no file appears beside it.
  EXPECT_TRUE(fs::is_directory(dir_ / "map1.graph.json"));
  EXPECT_TRUE(filesBelow(dir_).empty());
}

// A path too long for a format buffer must not be cut: the cut would end in
// the middle of the file name and create some other file next to the graph.
TEST_F(JsonDir, OverlongPathIsNotCutAndOpened) {
  std::string directory = dir_.string();
  while (directory.size() < 760) directory += "/.";
  const std::string path = directory + "/map1.graph.json";
  ASSERT_GT(path.size(), 767u);
  // Together with the assertion above, this puts character 767 after the directory and its slash
  // but before the end of the path, so a cut at that length would fall inside the file name.
  ASSERT_LT(directory.size() + 2, 767u);  // the cut would land inside the name

  const Status written = writeGraphJson("map1.graph", directory.c_str(),
                                        savedHeader(0x48, 1, 32), oneNodeGraph(), nullptr);
  EXPECT_EQ(written.what(), "unable to name " + path);
  EXPECT_EQ(written.systemError(), ENAMETOOLONG);
  EXPECT_TRUE(filesBelow(dir_).empty());
}

// --- generated graphs against a real JSON parser ---------------------------------

// A plausible graph: finite coordinates of map size, links to other nodes or
// empty slots, arbitrary flag bits, and a few awkward but finite values.
std::vector<Node> generatedGraph(uint32_t seed, int count) {
  // Each graph is seeded from its size, so a failing graph can be rebuilt exactly.
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> coordinate(-8192.0f, 8192.0f);
  std::uniform_real_distribution<float> small(-1.0f, 1.0f);
  const float awkward[] = {0.0f,     -0.0f,   1e-8f,       1.5e-7f, 4096.03125f,
                           12345678.0f, 3.4028235e38f, -1e-45f, 0.1f, 1e7f};
  // r() % 4 picks an awkward value for 0, a small one for 1 and a map coordinate for 2 or 3, so
  // about half the values are coordinates.
  auto pick = [&](std::mt19937& r) {
    switch (r() % 4) {
      case 0: return awkward[r() % (sizeof(awkward) / sizeof(awkward[0]))];
      case 1: return small(r);
      default: return coordinate(r);
    }
  };
  std::vector<Node> nodes(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Node& node = nodes[static_cast<size_t>(i)];
    node.number = i;
    // Random bits reach the sign bit, so negative flags are written as well.
    node.flags = static_cast<int32_t>(random());
    node.origin = {pick(random), pick(random), pick(random)};
    node.start = {pick(random), pick(random), 0.0f};
    node.end = {pick(random), pick(random), 0.0f};
    node.radius = static_cast<float>(random() % 256);
    for (Link& link : node.links) {
      // About one slot in three is emptied with emptyLink(); the others point at a node of the
      // same graph.
      if (random() % 3 == 0) {
        link = emptyLink();
        continue;
      }
      // The index is reduced below count, at most 2048, so it fits int16_t without wrapping.
      link.index = static_cast<int16_t>(random() % static_cast<uint32_t>(count));
      link.distance = static_cast<int32_t>(random() % 4000);
      link.flags = static_cast<uint16_t>(random());
      link.velocity = {pick(random), pick(random), pick(random)};
    }
    node.vis.stand = static_cast<uint16_t>(random());
    node.vis.crouch = static_cast<uint16_t>(random());
  }
  return nodes;
}

bool pythonAvailable() {
#ifdef _WIN32
  return false;
#else
  // std::system returns 0 only when the command ran and exited successfully; its output is
  // discarded.
  return std::system("python3 -c pass >/dev/null 2>&1") == 0;
#endif
}

TEST_F(JsonDir, RealJsonParserAcceptsGeneratedGraphs) {
  if (!pythonAvailable()) GTEST_SKIP() << "python3 is not on PATH";
  ExtenHeader exten;
  const char author[] = "Mapper \"Ж\" \\ tab\there";
  std::memcpy(exten.author, author, sizeof(author));
  const std::string directory = dir_.string();
  const fs::path script = dir_ / "check.py";
  {
    std::ofstream out(script, std::ios::binary);
    out << "import json, sys\n"
           "args = sys.argv[1:]\n"
           "for name, count in zip(args[0::2], args[1::2]):\n"
           "    doc = json.load(open(name, encoding='utf-8'))\n"
           "    assert list(doc) == ['header', 'exten', 'paths']\n"
           "    assert len(doc['paths']) == int(count)\n"
           "    assert all(len(node['links']) == 8 for node in doc['paths'])\n"
           "    assert doc['exten']['author'] == 'Mapper \"\\u0416\" \\\\ tab\\there'\n";
  }
  std::string accepted;
  // The structure check receives pairs of file path and node count, the form that the script reads
  // with args[0::2] and args[1::2].
  std::string structure = "python3 '" + script.string() + "'";
  const int sizes[] = {1, 300, 2048};
  for (int count : sizes) {
    // Multiplying by 7919 gives each size its own fixed seed.
    std::vector<Node> nodes = generatedGraph(static_cast<uint32_t>(count) * 7919u, count);
    const std::string name = "gen" + std::to_string(count) + ".graph";
    ASSERT_TRUE(writeGraphJson(name.c_str(), directory.c_str(), savedHeader(0x48, count, 1000),
                               nodes, &exten)
                    .ok());
    const fs::path file = dir_ / (name + ".json");
    ASSERT_TRUE(fs::exists(file)) << file;
    // json.tool parses each file, and the chain of && makes the first rejected file end the whole
    // command with a nonzero status.
    accepted += "python3 -m json.tool '" + file.string() + "' >/dev/null && ";
    structure += " '" + file.string() + "' " + std::to_string(count);
  }
  // Beyond accepting the syntax, the parser must see the structure we wrote.
  const std::string check = accepted + structure;
  // The syntax checks run before the structure script, and a nonzero status from either fails the
  // test and prints the full command.
  EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

}  // namespace
