/*
 * Tests for loading and saving graph files. Files to load are built byte by byte, as a 24-byte
 * little-endian header followed by a ULZ payload, and written into a directory that each test gets
 * fresh. The tests then check what loadGraphFile leaves in the Graph and which diagnostics it
 * logs. Saves are checked byte for byte against the header, the codec's own output and the
 * extension record. The fixture's load and save helpers all work on the same dir_, log_ and
 * graph_, so a test reads graph_ and logLines() after its calls. The sizeNodeArray tests check
 * that capacity is always length plus 17.
 */
#include "graph/graph_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "graph/ulz.h"
#include "tests/support/system_reason.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

// Reads the file whole in binary mode; a missing file reads as an empty text.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates first, so a loop that reuses one name (as "ext.graph" below) tests only the latest
// case's bytes.
void writeAll(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Takes int64 so a case can pass values such as 0x7FFFFFFF or -6; a negative value goes out as its
// two's complement, e.g. -1 gives four 0xFF bytes.
Bytes le32(int64_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  return Bytes{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
               static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
}

// Each whitespace-separated token is parsed base 16 into one byte.
Bytes hexBytes(const std::string& text) {
  Bytes bytes;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
  return bytes;
}

const Bytes kOvro = "OVRO";
const Bytes kUbot = "UBOT";

// Field order is magic, version, options, length, compressed, uncompressed: 4 + 5 × 4 = 24 bytes,
// the size the loader reads into GraphHeader.
Bytes header(const Bytes& magic, int32_t version, int32_t options, int32_t length,
             int64_t compressed, int32_t uncompressed) {
  return magic + le32(version) + le32(options) + le32(length) + le32(compressed) +
         le32(uncompressed);
}

// One node of 220 bytes 0x11 (a literal and a match of 219 one back).
const Bytes kOneNodeOf11 = hexBytes("2f 11 c8 00 01 00");
// 220 zero bytes.
const Bytes kOneZeroNode = hexBytes("2f 00 c8 00 01 00");

// The compressed field is always the real payload size; cases that need a wrong size build
// header() and payload by hand.
Bytes graphFile(const Bytes& magic, int32_t version, int32_t options, int32_t length,
                const Bytes& payload, int32_t uncompressed) {
  return header(magic, version, options, length, static_cast<int64_t>(payload.size()),
                uncompressed) +
         payload;
}

// A plausible node array with every field in use, light and display too.
std::vector<Node> sampleNodes(int count) {
  // Links index (i + k + 1) % count, which always lands inside the array, and node i has 1 + i % 4
  // links in use. light and display are nonzero so that the saver's clearing shows.
  std::vector<Node> nodes(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Node& node = nodes[static_cast<size_t>(i)];
    node.number = i;
    node.flags = (i % 3 == 0 ? NodeFlag::Crouch : 0) | (i % 5 == 0 ? 0x1000 : 0);
    node.origin = {100.0f + 64.0f * static_cast<float>(i % 10), -300.5f + 48.0f * (i / 10), 36.0f};
    node.start = {1.5f, -2.25f, 0.0f};
    node.end = {static_cast<float>(i), 7.0f, 3.0f};
    node.radius = 32.0f + static_cast<float>(i % 4);
    node.light = 0.75f;
    node.display = 12.5f;
    for (int k = 0; k < kMaxLinks; ++k) {
      node.links[k] = emptyLink();
    }
    for (int k = 0; k < 1 + i % 4; ++k) {
      Link& link = node.links[k];
      link.index = static_cast<int16_t>((i + k + 1) % count);
      link.distance = 64 + 3 * k + i;
      link.flags = static_cast<uint16_t>(k == 0 ? LinkFlag::Keep : 0x0100);
      link.velocity = {0.5f * static_cast<float>(k), 0.0f, -1.0f};
    }
    node.vis.stand = static_cast<uint16_t>(0xA000 + i);
    node.vis.crouch = static_cast<uint16_t>(i * 7);
  }
  return nodes;
}

Bytes rawNodes(const std::vector<Node>& nodes) {
  return Bytes(reinterpret_cast<const char*>(nodes.data()), nodes.size() * sizeof(Node));
}

// A fresh directory for one test, and the diagnostics of the test.
class GraphFileTest : public ::testing::Test {
 protected:
  // The steady-clock stamp plus a process-wide counter keeps two fixtures from sharing a directory
  // even when both start within one clock tick.
  void SetUp() override {
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    dir_ = fs::temp_directory_path() /
           ("nodix-graphfile-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    fs::create_directories(dir_);
  }

  void TearDown() override {
    // Cleanup errors are ignored so that a leftover file cannot fail a test that already passed.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // The diagnostics as "(LEVEL): message".
  std::vector<std::string> logLines() const {
    std::vector<std::string> lines;
    for (const Diagnostic& entry : log_.entries()) {
      lines.push_back("(" + entry.level + "): " + entry.message);
    }
    return lines;
  }

  Status load(const std::string& name) {
    return loadGraphFile(graph_, dir_.string().c_str(), name.c_str(), "Graph", log_);
  }

  Status save(const std::string& name, int32_t options, const ExtenHeader* exten = nullptr,
            JsonCompanion json = JsonCompanion::Skip) {
    return saveGraphFile(graph_, dir_.string().c_str(), name.c_str(), options, exten, json, log_);
  }

  fs::path dir_;
  DiagnosticList log_;
  Graph graph_;
};

ExtenHeader sampleExten() {
  ExtenHeader exten;
  std::memcpy(exten.author, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 32);  // exactly 32, no zero
  exten.mapSize = 0x01020304;
  std::memcpy(exten.modified, "modified-by-a-tool-of-the-family", 32);
  return exten;
}

// ------------------------------------------------------------------ saving

TEST_F(GraphFileTest, SavedFileHasTheExactLayoutAndReloads) {
  // Version 1 and 0x48 are expected in the header: the saver writes its own version and passes the
  // options through.
  graph_.nodes = sampleNodes(37);
  const ExtenHeader exten = sampleExten();
  ASSERT_TRUE(save("map1.graph", 0x48, &exten).ok());

  // Memory lost light and display as well.
  std::vector<Node> expected = sampleNodes(37);
  for (Node& node : expected) node.light = node.display = 0.0f;
  EXPECT_EQ(rawNodes(graph_.nodes), rawNodes(expected));

  // Payload: the codec's output for the cleared nodes.
  Bytes raw = rawNodes(expected);
  Bytes payload(static_cast<size_t>(ulzCompressBound(static_cast<int32_t>(raw.size()))), '\0');
  // The test compresses with tables of its own. A match therefore also shows that the saver's
  // reused thread tables give the codec's plain output.
  auto tables = std::make_unique<UlzTables>();
  int32_t compressed = ulzCompress(*tables, reinterpret_cast<const uint8_t*>(raw.data()),
                                   static_cast<int32_t>(raw.size()),
                                   reinterpret_cast<uint8_t*>(&payload[0]));
  payload.resize(static_cast<size_t>(compressed));

  Bytes file = readAll(dir_ / "map1.graph");
  Bytes extenBytes(reinterpret_cast<const char*>(&exten), sizeof(exten));
  // 0x48 carries the extension bit, so the 68-byte record follows the payload; the uncompressed
  // field is 37 × 220 = 8140.
  EXPECT_EQ(file, header(kOvro, 1, 0x48, 37, compressed, 37 * 220) + payload + extenBytes);
  EXPECT_EQ(file.size(), 24u + static_cast<size_t>(compressed) + 68u);

  // Three other nodes first, so the check below shows that loading replaces the array instead of
  // keeping it.
  graph_.nodes = sampleNodes(3);
  ASSERT_TRUE(load("map1.graph").ok());
  EXPECT_EQ(rawNodes(graph_.nodes), rawNodes(expected));
  // No zero ends the author field, so the author runs on to the 64th byte.
  EXPECT_EQ(graph_.author, extenBytes.substr(0, 64));
  EXPECT_EQ(graph_.header.length, 37);
  EXPECT_EQ(graph_.header.options, 0x48);

  // 0.01MB: (37 + 17) × 220 = 11880 bytes reserved, divided by 1048576.
  EXPECT_EQ(logLines(), (std::vector<std::string>{
                            "(INFO): Successfully saved Bots map1.graph data.",
                            "(INFO): Successfully loaded Bots Graph data (37/0.01MB).",
                        }));
}

// The extension record must be written only when both the option bit and a record are given; each
// case below lacks one of the two.
TEST_F(GraphFileTest, ExtensionHeaderOnlyWithItsOptionAndARecord) {
  const ExtenHeader exten = sampleExten();
  struct Case {
    const char* name;
    int32_t options;
    const ExtenHeader* exten;
  };
  const Case cases[] = {
      {"compressedOnly.graph", 0x08, &exten},
      {"noRecord.graph", 0x48, nullptr},
      {"repaired.graph", 0x68, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    graph_.nodes = sampleNodes(5);
    ASSERT_TRUE(save(c.name, c.options, c.exten).ok());
    Bytes file = readAll(dir_ / c.name);
    ASSERT_GE(file.size(), 24u);
    int32_t compressed;
    // Bytes 16 to 19 hold the compressed size, so the file size shows that nothing follows the
    // payload.
    std::memcpy(&compressed, file.data() + 16, 4);
    EXPECT_EQ(file.size(), 24u + static_cast<size_t>(compressed));
    EXPECT_EQ(file.substr(0, 16), kOvro + le32(1) + le32(c.options) + le32(5));

    // loadGraphFile clears the author first. A file without a record, or one with the bit set but
    // nothing after the payload (readSome gets 0 bytes), must give an empty author.
    graph_.author = "left over";
    ASSERT_TRUE(load(c.name).ok());
    EXPECT_EQ(graph_.author, "");
  }
}

// Both saves run in one thread and so share ulzThreadTables. Equal files show that state left over
// from the first compression does not change the second.
TEST_F(GraphFileTest, SameNodesGiveTheSameFile) {
  graph_.nodes = sampleNodes(300);
  ASSERT_TRUE(save("a.graph", 0x48, nullptr).ok());
  graph_.nodes = sampleNodes(300);
  ASSERT_TRUE(save("b.graph", 0x48, nullptr).ok());
  EXPECT_EQ(readAll(dir_ / "a.graph"), readAll(dir_ / "b.graph"));
}

TEST_F(GraphFileTest, EmptyNodeArrayIsNotSaved) {
  // Refused before the path is built or opened, so no file appears and only one diagnostic is
  // logged, with no system reason.
  ASSERT_FALSE(save("empty.graph", 0x48).ok());
  EXPECT_FALSE(fs::exists(dir_ / "empty.graph"));
  EXPECT_EQ(logLines(), (std::vector<std::string>{
                            "(ERROR): Unable to save empty.graph file. Empty data. (filename: "
                            "'empty.graph')",
                        }));
}

TEST_F(GraphFileTest, UnwritableDirectoryIsAnOpenFailure) {
  graph_.nodes = sampleNodes(2);
  // The missing subdirectory makes ReplacingFile fail to open. That gives the two-line pattern:
  // the "for writing" line, then the path with the system's reason.
  const Status saved = saveGraphFile(graph_, (dir_ / "missing").string().c_str(), "map1.graph",
                                     0x48, nullptr, JsonCompanion::Skip, log_);
  EXPECT_EQ(logLines(), (std::vector<std::string>{
                            "(ERROR): Unable to open map1.graph file for writing (filename: "
                            "'map1.graph')",
                            "(ERROR): " + (dir_ / "missing").string() +
                                "/map1.graph: " + missingReason() + ".",
                        }));
  EXPECT_EQ(saved.what(), "unable to create " + (dir_ / "missing").string() + "/map1.graph");
  EXPECT_EQ(saved.systemError(), ENOENT);
  EXPECT_EQ(saved.systemText(), missingReason());
  // light and display are cleared before the file is opened.
  EXPECT_EQ(graph_.nodes[0].light, 0.0f);
  EXPECT_EQ(graph_.nodes[1].display, 0.0f);
}

#ifdef __linux__
TEST_F(GraphFileTest, FailedWriteIsReportedOnce) {
  // /dev/full opens fine and refuses every byte: the failure shows at the
  // latest when the close flushes.
  graph_.nodes = sampleNodes(400);
  // 400 nodes give a payload large enough that the write fails at the latest when committing.
  // Either way the saver logs one pair of lines with ENOSPC.
  const Status saved =
      saveGraphFile(graph_, "/dev", "full", 0x48, nullptr, JsonCompanion::Skip, log_);
  EXPECT_EQ(logLines(), (std::vector<std::string>{
                            "(ERROR): Unable to write full file (filename: 'full')",
                            "(ERROR): /dev/full: No space left on device.",
                        }));
  EXPECT_EQ(saved.what(), "unable to write /dev/full");
  EXPECT_EQ(saved.systemError(), ENOSPC);
}
#endif

TEST_F(GraphFileTest, JsonCompanionOnlyWhenAsked) {
  graph_.nodes = sampleNodes(4);
  ASSERT_TRUE(save("plain.graph", 0x48).ok());
  // The companion is named after the graph file with ".json" added, in the same directory.
  EXPECT_FALSE(fs::exists(dir_ / "plain.graph.json"));

  graph_.nodes = sampleNodes(4);
  ASSERT_TRUE(save("withjson.graph", 0x48, nullptr, JsonCompanion::Write).ok());
  EXPECT_TRUE(fs::exists(dir_ / "withjson.graph.json"));
}

// ----------------------------------------------------------------- loading

TEST_F(GraphFileTest, AcceptedHeadersLoad) {
  struct Case {
    const char* name;
    Bytes file;
    int32_t nodes;
    const char* info;
  };
  // Both magics are accepted. A version of -1 passes because only 0 and values above 3 are
  // refused. Option bits other than 0x08 are ignored. MB is (length + 17) × 220 / 1048576: 1000
  // nodes give 223740 bytes, which is 0.21, and 2048, the largest length accepted, gives 0.43.
  const Case cases[] = {
      {"ovro", graphFile(kOvro, 1, 0x08, 1, kOneZeroNode, 220), 1, "(1/0.00MB)"},
      {"ubot", graphFile(kUbot, 1, 0x08, 1, kOneZeroNode, 220), 1, "(1/0.00MB)"},
      {"version2", graphFile(kOvro, 2, 0x08, 1, kOneZeroNode, 220), 1, "(1/0.00MB)"},
      {"version3", graphFile(kOvro, 3, 0x08, 1, kOneZeroNode, 220), 1, "(1/0.00MB)"},
      {"versionNegative", graphFile(kOvro, -1, 0x08, 1, kOneZeroNode, 220), 1, "(1/0.00MB)"},
      {"otherOptionBits", graphFile(kOvro, 1, 0x0F | 0x20 | 0x100, 1, kOneZeroNode, 220), 1,
       "(1/0.00MB)"},
      {"thousandNodes", graphFile(kOvro, 1, 0x08, 1000, kOneZeroNode, 220000), 1000,
       "(1000/0.21MB)"},
      {"maxNodes", graphFile(kOvro, 1, 0x08, 2048, kOneZeroNode, 2048 * 220), 2048,
       "(2048/0.43MB)"},
      // An empty payload decodes to nothing: every node stays zero.
      {"emptyPayload", graphFile(kOvro, 1, 0x08, 2, "", 440), 2, "(2/0.00MB)"},
      // Bytes after the payload (and after the extension header) are ignored.
      {"trailingBytes", graphFile(kOvro, 1, 0x08, 1, kOneZeroNode, 220) + "junk", 1,
       "(1/0.00MB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    writeAll(dir_ / c.name, c.file);
    ASSERT_TRUE(load(c.name).ok());
    EXPECT_EQ(static_cast<int32_t>(graph_.nodes.size()), c.nodes);
    // sizeNodeArray's capacity of length + 17 must hold after every accepted load.
    EXPECT_EQ(graph_.nodes.capacity(), static_cast<size_t>(c.nodes) + 17u);
    EXPECT_EQ(rawNodes(graph_.nodes), Bytes(static_cast<size_t>(c.nodes) * 220u, '\0'));
    // GraphHeader is read straight from the file, so its bytes must equal the file's first 24.
    EXPECT_EQ(Bytes(reinterpret_cast<const char*>(&graph_.header), 24), c.file.substr(0, 24));
    EXPECT_EQ(logLines(), std::vector<std::string>{
                              std::string("(INFO): Successfully loaded Bots Graph data ") + c.info +
                              "."});
  }
}

TEST_F(GraphFileTest, ShortPayloadLeavesTheOtherNodesZero) {
  // Nodes of an earlier graph must not show through where the payload ends.
  graph_.nodes = sampleNodes(6);
  // Declares 3 nodes (660 bytes) but the payload makes one node of 0x11. The 6 earlier nodes are
  // dropped and the other two stay zero because the loader clears and zero-fills past what was
  // produced.
  writeAll(dir_ / "short.graph", graphFile(kOvro, 1, 0x08, 3, kOneNodeOf11, 660));
  ASSERT_TRUE(load("short.graph").ok());
  ASSERT_EQ(graph_.nodes.size(), 3u);
  EXPECT_EQ(rawNodes(graph_.nodes), Bytes(220, '\x11') + Bytes(440, '\0'));
}

TEST_F(GraphFileTest, NodesBeyondARealPayloadStayZero) {
  // The payload of 41 varied nodes in a file that declares 43: the decoder's
  // block copies must not leave bytes in the two nodes it never reaches.
  const Bytes raw = rawNodes(sampleNodes(41));
  Bytes payload(static_cast<size_t>(ulzCompressBound(static_cast<int32_t>(raw.size()))), '\0');
  auto tables = std::make_unique<UlzTables>();
  payload.resize(static_cast<size_t>(
      ulzCompress(*tables, reinterpret_cast<const uint8_t*>(raw.data()),
                  static_cast<int32_t>(raw.size()), reinterpret_cast<uint8_t*>(&payload[0]))));
  // The limit is 43 × 220 = 9460 bytes, while the payload yields 41 × 220 = 9020, so 440 zero
  // bytes must follow.
  writeAll(dir_ / "short.graph", graphFile(kOvro, 1, 0x08, 43, payload, 43 * 220));

  ASSERT_TRUE(load("short.graph").ok());
  ASSERT_EQ(graph_.nodes.size(), 43u);
  EXPECT_EQ(rawNodes(graph_.nodes), raw + Bytes(440, '\0'));
}

TEST_F(GraphFileTest, AuthorIsTheExtensionTextUpToItsFirstZero) {
  struct Case {
    Bytes given;  // what follows the payload
    Bytes expected;
  };
  // The author is read up to the first zero within 64 bytes. With no data behind the payload,
  // readSome gets nothing and the author is empty. 68 bytes of 'B' are cut to 64.
  const Case cases[] = {
      {"", ""},
      {Bytes("Ann\0Bob", 7), "Ann"},
      {"Author", "Author"},  // a short extension header gives what it holds
      {Bytes(32, 'A') + Bytes(36, '\0'), Bytes(32, 'A')},
      {Bytes(68, 'B'), Bytes(64, 'B')},  // never more than 64 bytes
  };
  for (const auto& c : cases) {
    writeAll(dir_ / "ext.graph", graphFile(kOvro, 1, 0x48, 1, kOneZeroNode, 220) + c.given);
    ASSERT_TRUE(load("ext.graph").ok());
    EXPECT_EQ(graph_.author, c.expected) << c.given;
  }
}

TEST_F(GraphFileTest, RefusedFilesNameTheirFault) {
  const Bytes good = kOneZeroNode;
  struct Case {
    const char* name;
    Bytes file;
    const char* message;
  };
  // The magic message covers three faults: a header shorter than 24 bytes (4, 0 and 23 bytes here)
  // and an unknown magic. A refused version message always shows need '1', the version the saver
  // writes, not the highest accepted.
  const Case cases[] = {
      {"tiny", "OVRO", "Unable to read magic of Graph (filename: 'tiny')."},
      {"empty", "", "Unable to read magic of Graph (filename: 'empty')."},
      {"header23", header(kOvro, 1, 8, 1, 6, 220).substr(0, 23),
       "Unable to read magic of Graph (filename: 'header23')."},
      {"magic", graphFile("OVRA", 1, 0x08, 1, good, 220),
       "Unable to read magic of Graph (filename: 'magic')."},
      {"magicSwapped", graphFile("OVOR", 1, 0x08, 1, good, 220),
       "Unable to read magic of Graph (filename: 'magicSwapped')."},
      {"length0", graphFile(kOvro, 1, 0x08, 0, good, 220),
       "Damaged Graph (filename: 'length0'). Paths length is overflowed (got: '0')."},
      {"length2049", graphFile(kOvro, 1, 0x08, 2049, good, 220),
       "Damaged Graph (filename: 'length2049'). Paths length is overflowed (got: '2049')."},
      {"lengthNegative", graphFile(kOvro, 1, 0x08, -3, good, 220),
       "Damaged Graph (filename: 'lengthNegative'). Paths length is overflowed (got: '-3')."},
      {"version0", graphFile(kOvro, 0, 0x08, 1, good, 220),
       "Damaged Graph (filename: 'version0'). Version number differs (got: '0', need: '1')."},
      {"version4", graphFile(kOvro, 4, 0x08, 1, good, 220),
       "Damaged Graph (filename: 'version4'). Version number differs (got: '4', need: '1')."},
      {"notCompressed", graphFile(kOvro, 1, 0x40, 1, good, 220),
       "Incorrect storage format for Graph (filename: 'notCompressed')."},
      {"payloadCut", header(kOvro, 1, 0x08, 1, 6, 220) + good.substr(0, 5),
       "Unable to read ULZ data for Graph (filename: 'payloadCut')."},
      {"compressedNegative", header(kOvro, 1, 0x08, 1, -6, 220) + good,
       "Unable to read ULZ data for Graph (filename: 'compressedNegative')."},
      // A damaged size of 2 GiB fails on the bytes that are there, without
      // allocating for the ones that are not.
      {"compressedHuge", header(kOvro, 1, 0x08, 1, 0x7FFFFFFF, 220) + good,
       "Unable to read ULZ data for Graph (filename: 'compressedHuge')."},
      {"payloadMalformed", graphFile(kOvro, 1, 0x08, 1, hexBytes("20 00 00 00"), 220),
       "Unable to decompress ULZ data for Graph (filename: 'payloadMalformed')."},
      {"payloadTooLong", graphFile(kOvro, 1, 0x08, 1, kOneZeroNode, 219),
       "Unable to decompress ULZ data for Graph (filename: 'payloadTooLong')."},
      // More than the nodes hold: refused, never written past the array.
      {"uncompressedTooLarge", graphFile(kOvro, 1, 0x08, 1, hexBytes("2f 00 ff 01 01 00"), 403),
       "Unable to decompress ULZ data for Graph (filename: 'uncompressedTooLarge')."},
      {"uncompressedNegative", graphFile(kOvro, 1, 0x08, 1, kOneZeroNode, -1),
       "Unable to decompress ULZ data for Graph (filename: 'uncompressedNegative')."},
  };
  // Each case's file is named after the case, and the log is cleared so that only this load's
  // diagnostic is compared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    writeAll(dir_ / c.name, c.file);
    const Status loaded = load(c.name);
    EXPECT_EQ(logLines(), std::vector<std::string>{std::string("(ERROR): ") + c.message});
    // The caller reads the words of the log; the system had no part in it.
    EXPECT_EQ(loaded.what(), c.message);
    EXPECT_EQ(loaded.systemError(), 0);
  }
}

TEST_F(GraphFileTest, FailedLoadKeepsWhatItReadAndSized) {
  graph_.nodes = sampleNodes(9);
  // The version check comes after the header is read and before the nodes are cleared.
  // graph_.header therefore shows the refused file while the nine earlier nodes remain.
  writeAll(dir_ / "v4.graph", graphFile(kOvro, 4, 0x08, 7, kOneZeroNode, 220));
  ASSERT_FALSE(load("v4.graph").ok());
  EXPECT_EQ(graph_.header.version, 4);
  EXPECT_EQ(graph_.header.length, 7);
  EXPECT_EQ(graph_.nodes.size(), 9u);  // refused before the nodes were touched

  // 1540 is 7 × 220, so the header passes. The nodes are cleared and sized to 7 (capacity 24)
  // before the one-byte payload fails to decode.
  writeAll(dir_ / "bad.graph", graphFile(kOvro, 1, 0x08, 7, hexBytes("00"), 1540));
  const Status bad = load("bad.graph");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.systemError(), 0);  // the file opened: the failure is none of the system's
  EXPECT_EQ(graph_.nodes.size(), 7u);
  EXPECT_EQ(graph_.nodes.capacity(), 24u);
}

TEST_F(GraphFileTest, MissingFileIsAnOpenFailure) {
  // The open fails after the path check, so a second line with the system's reason follows.
  // describe() joins what() and the system text with ": ".
  const Status loaded = load("nofile.graph");
  EXPECT_EQ(logLines(), (std::vector<std::string>{
                            "(ERROR): Unable to open Graph file for reading (filename: "
                            "'nofile.graph').",
                            "(ERROR): " + dir_.string() +
                                "/nofile.graph: " + missingReason() + ".",
                        }));
  EXPECT_EQ(loaded.describe(),
            "unable to open " + dir_.string() + "/nofile.graph: " + missingReason());
  EXPECT_EQ(loaded.systemError(), ENOENT);
}

TEST_F(GraphFileTest, PathsLongerThanThePoolAreNeverCutAndOpened) {
  // A directory deep enough that directory + "/" + name is 768 characters,
  // and, under the first 767 of them, a valid graph file: a cut path would
  // open it.
#ifdef _WIN32
  GTEST_SKIP() << "paths this long need long-path support on Windows";
#endif
  fs::path deep = dir_;
  while (deep.string().size() < 520) deep /= std::string(100, 'd');
  fs::create_directories(deep);
  // The name's length is chosen so that directory, "/" and name make exactly 768 characters. The
  // name without its last character, cutName, then gives a path of 767.
  const size_t nameLength = 768 - deep.string().size() - 1;
  const std::string name = "g" + std::string(nameLength - 1, 'x');
  const std::string cutName = name.substr(0, name.size() - 1);
  writeAll(deep / cutName, graphFile(kOvro, 1, 0x08, 1, kOneZeroNode, 220));
  writeAll(deep / name, graphFile(kOvro, 1, 0x08, 1, kOneZeroNode, 220));
  ASSERT_EQ((deep.string() + "/" + name).size(), 768u);

  // A path of 768 characters is refused before any open, so the file at the 767-character path is
  // never read in its place.
  EXPECT_FALSE(loadGraphFile(graph_, deep.string().c_str(), name.c_str(), "Graph", log_).ok());
  // 767 characters just fit.
  EXPECT_TRUE(loadGraphFile(graph_, deep.string().c_str(), cutName.c_str(), "Graph", log_).ok());

  // The refused save must leave the file under the cut path byte for byte as it was.
  const Bytes before = readAll(deep / cutName);
  graph_.nodes = sampleNodes(3);
  EXPECT_FALSE(saveGraphFile(graph_, deep.string().c_str(), name.c_str(), 0x48, nullptr,
                             JsonCompanion::Skip, log_)
                   .ok());
  EXPECT_EQ(readAll(deep / cutName), before);

  const std::vector<std::string> lines = logLines();
  // Three lines, not five: both refusals come before the system is asked, so neither adds a line
  // with a system reason.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "(ERROR): Unable to open Graph file for reading (filename: '" + name + "').");
  EXPECT_EQ(lines[1], "(INFO): Successfully loaded Bots Graph data (1/0.00MB).");
  EXPECT_EQ(lines[2],
            "(ERROR): Unable to open " + name + " file for writing (filename: '" + name + "')");
}

// ------------------------------------------------------------- node array

TEST(SizeNodeArray, KeepsNodesAndReservesSeventeenMore) {
  std::vector<Node> nodes = sampleNodes(10);
  // A capacity other than length + 17 forces a fresh allocation. Here 500 becomes 4 + 17 = 21, and
  // only the first four nodes are copied over.
  nodes.reserve(500);
  const Bytes firstFour = rawNodes(std::vector<Node>(nodes.begin(), nodes.begin() + 4));
  sizeNodeArray(nodes, 4);
  EXPECT_EQ(nodes.size(), 4u);
  EXPECT_EQ(nodes.capacity(), 21u);
  EXPECT_EQ(rawNodes(nodes), firstFour);

  // Growing from 4 to 6 again needs a new allocation, since 21 differs from 23. The two added
  // nodes are expected to be all zero bytes (2 × 220 = 440).
  sizeNodeArray(nodes, 6);
  EXPECT_EQ(nodes.size(), 6u);
  EXPECT_EQ(nodes.capacity(), 23u);
  EXPECT_EQ(rawNodes(nodes), firstFour + Bytes(440, '\0'));
}

}  // namespace
