#include "graph/ulz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/graph_generator.h"
#include "graph/ulz_reference.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes compress(const Bytes& input) {
  auto tables = std::make_unique<UlzTables>();
  Bytes output(static_cast<size_t>(ulzCompressBound(static_cast<int32_t>(input.size()))) + 1);
  int32_t size = ulzCompress(*tables, input.data(), static_cast<int32_t>(input.size()),
                             output.data());
  EXPECT_GE(size, 0);
  EXPECT_LE(size, ulzCompressBound(static_cast<int32_t>(input.size())));
  output.resize(static_cast<size_t>(size));
  return output;
}

// Decodes into a buffer of exactly `limit` bytes, so that the address
// sanitizer sees any write past it. Returns the result and the bytes.
int32_t decompress(const Bytes& stream, int32_t limit, Bytes* out = nullptr) {
  Bytes output(static_cast<size_t>(limit));
  int32_t size = ulzDecompress(stream.data(), static_cast<int32_t>(stream.size()),
                               output.data(), limit);
  if (out != nullptr) {
    output.resize(size < 0 ? 0 : static_cast<size_t>(size));
    *out = output;
  }
  return size;
}

std::string hex(const Bytes& bytes) {
  std::string text;
  char pair[4];
  for (uint8_t byte : bytes) {
    std::snprintf(pair, sizeof(pair), "%02x ", byte);
    text += pair;
  }
  if (!text.empty()) {
    text.pop_back();
  }
  return text;
}

Bytes fromHex(const std::string& text) {
  Bytes bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 3) {
    bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// Every pair of bytes exactly once (cyclically), so every four-byte window of
// it, including those that wrap around, is unique: no match anywhere in it.
Bytes deBruijnPairs() {
  Bytes bytes;
  for (int a = 0; a < 256; ++a) {
    bytes.push_back(static_cast<uint8_t>(a));
    for (int b = a + 1; b < 256; ++b) {
      bytes.push_back(static_cast<uint8_t>(a));
      bytes.push_back(static_cast<uint8_t>(b));
    }
  }
  return bytes;
}

Bytes pseudoRandom(size_t size, uint32_t seed) {
  Bytes bytes(size);
  for (auto& byte : bytes) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(seed >> 24);
  }
  return bytes;
}

// Text made of a few words, so that it is full of matches of every length.
Bytes wordSoup(size_t size, uint32_t seed) {
  static const char* const kWords[] = {"node ", "link ", "camp ", "crouch ", "0000", "\x01\x02",
                                       "distance ", "aaaaaaaaaaaaaaaaaaaaaaa", "velocity"};
  Bytes bytes;
  while (bytes.size() < size) {
    seed = seed * 1664525u + 1013904223u;
    const char* word = kWords[(seed >> 16) % (sizeof(kWords) / sizeof(kWords[0]))];
    bytes.insert(bytes.end(), word, word + std::strlen(word));
  }
  bytes.resize(size);
  return bytes;
}

struct Sequence {
  size_t run;
  size_t match;  // 0 for the final run
  size_t distance;
};

// Splits a well-formed stream into its sequences, to look at the decisions
// the compressor took on inputs too long to write out by hand.
std::vector<Sequence> parseStream(const Bytes& stream) {
  std::vector<Sequence> sequences;
  size_t i = 0;
  auto number = [&]() {
    size_t value = 0;
    for (int k = 0; k < 4; ++k) {
      size_t byte = stream.at(i++);
      value += byte << (7 * k);
      if (byte < 128) break;
    }
    return value;
  };
  while (i < stream.size()) {
    uint8_t token = stream[i++];
    Sequence sequence{static_cast<size_t>(token >> 5), 0, 0};
    if (sequence.run == 7) sequence.run += number();
    i += sequence.run;
    if (i >= stream.size()) {
      sequences.push_back(sequence);
      break;
    }
    sequence.match = (token & 15) + 4u;
    if ((token & 15) == 15) sequence.match += number();
    sequence.distance = stream.at(i) | (stream.at(i + 1) << 8) | ((token & 0x10u) << 12);
    i += 2;
    sequences.push_back(sequence);
  }
  return sequences;
}

// ------------------------------------------------------- exact compressor output

struct ExactCase {
  const char* name;
  Bytes input;
  const char* compressed;
};

Bytes repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return bytesOf(all);
}

// Bytes 0x61.. upwards: strictly increasing, so no four-byte window repeats.
Bytes rising(size_t count) {
  Bytes bytes;
  for (size_t i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(0x61 + i));
  return bytes;
}

std::vector<ExactCase> exactCases() {
  const Bytes lazyPrefix = bytesOf("abcdZbcdeXabcdZbcdeX");
  return {
      {"threeBytes", bytesOf("abc"), "60 61 62 63"},
      {"sevenLiterals", bytesOf("abcdefg"), "e0 00 61 62 63 64 65 66 67"},
      {"abcFiveTimes", repeated("abc", 5), "68 61 62 63 03 00"},
      {"thirtyA", Bytes(30, 'a'), "2f 61 0a 01 00"},
      {"zeroNode", Bytes(220, 0), "2f 00 c8 00 01 00"},
      {"oneByte", bytesOf("z"), "20 7a"},
      {"twoBytes", bytesOf("zy"), "40 7a 79"},
      {"sixLiterals", bytesOf("abcdef"), "c0 61 62 63 64 65 66"},
      // A run of exactly seven literals before a match: 0xE0 plus the
      // match fields, then the number 0.
      {"sevenLiteralsThenMatch", repeated("abcdefg", 2), "e3 00 61 62 63 64 65 66 67 07 00"},
      // Length 18 fits the token (M = 14); 19 needs the number 0.
      {"matchOf18", Bytes(19, 'a'), "2e 61 01 00"},
      {"matchOf19", Bytes(20, 'a'), "2f 61 00 01 00"},
      {"matchOf146", Bytes(147, 'a'), "2f 61 7f 01 00"},
      {"matchOf147", Bytes(148, 'a'), "2f 61 80 00 01 00"},
      // A four-byte match after 134 pending literals is taken...
      {"fourAfter134", rising(134) + bytesOf("abcd"),
       nullptr /* filled in below */},
      // ...after 135 it is not, and everything stays literal.
      {"fourAfter135", rising(135) + bytesOf("abcd"), nullptr},
      // Six literals pending: the match at p is taken although p + 1 starts
      // a longer one.
      {"sixPendingSkipsLazy", lazyPrefix + bytesOf("123456abcdeX"),
       nullptr},
      {"fivePendingLazyDrops", lazyPrefix + bytesOf("12345abcdeX"), nullptr},
      {"sevenPendingLazyDrops", lazyPrefix + bytesOf("1234567abcdeX"), nullptr},
  };
}

std::string literalsHex(const Bytes& bytes) { return hex(bytes); }

std::string expectedFor(const ExactCase& c) {
  if (c.compressed != nullptr) return c.compressed;
  const std::string prefix = "e6 03 61 62 63 64 5a 62 63 64 65 58 0a 00";
  const std::string name = c.name;
  if (name == "fourAfter134") {
    // 0xE0 with M = 0, number 127, the 134 literals, distance 134.
    return "e0 7f " + literalsHex(rising(134)) + " 86 00";
  }
  if (name == "fourAfter135") {
    // One final run of 139 literals: number 132 = 0x84 0x00.
    return "e0 84 00 " + literalsHex(rising(135) + bytesOf("abcd"));
  }
  if (name == "sixPendingSkipsLazy") {
    // Run 6 with a four-byte match 16 back, then the final run "eX".
    return prefix + " c0 31 32 33 34 35 36 10 00 40 65 58";
  }
  if (name == "fivePendingLazyDrops") {
    // The four-byte match at "abcd" gives way to "bcdeX" one byte later.
    return prefix + " c1 31 32 33 34 35 61 0b 00";
  }
  // sevenPendingLazyDrops: run 8 ("1234567a") and the five-byte match.
  return prefix + " e1 01 31 32 33 34 35 36 37 61 0d 00";
}

TEST(UlzCompress, ProducesTheFixedBytes) {
  for (const ExactCase& c : exactCases()) {
    SCOPED_TRACE(c.name);
    Bytes compressed = compress(c.input);
    EXPECT_EQ(hex(compressed), expectedFor(c));
    Bytes decoded;
    EXPECT_EQ(decompress(compressed, static_cast<int32_t>(c.input.size()), &decoded),
              static_cast<int32_t>(c.input.size()));
    EXPECT_EQ(decoded, c.input);
  }
}

TEST(UlzCompress, EmptyOrNegativeLengthWritesNothing) {
  auto tables = std::make_unique<UlzTables>();
  uint8_t input[4] = {1, 2, 3, 4};
  uint8_t output[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
  EXPECT_EQ(ulzCompress(*tables, input, 0, output), 0);
  EXPECT_EQ(ulzCompress(*tables, input, -5, output), 0);
  EXPECT_EQ(output[0], 0xAA);
}

TEST(UlzCompress, DistanceOf65536SetsTheTokenBit) {
  // 65536 bytes without any repeated window, then its first 20 bytes again:
  // the only match lies exactly 65536 bytes back.
  Bytes unique = deBruijnPairs();
  ASSERT_EQ(unique.size(), 65536u);
  Bytes input = unique + Bytes(unique.begin(), unique.begin() + 20);
  Bytes compressed = compress(input);
  // Token 0xE0 + bit 16 (0x10) + M 15, run 65536 - 7 = 65529 as f9 fe 02.
  ASSERT_EQ(compressed.size(), 1 + 3 + 65536 + 1 + 2u);
  EXPECT_EQ(hex(Bytes(compressed.begin(), compressed.begin() + 4)), "ff f9 fe 02");
  EXPECT_EQ(hex(Bytes(compressed.end() - 3, compressed.end())), "01 00 00");
  Bytes decoded;
  ASSERT_EQ(decompress(compressed, static_cast<int32_t>(input.size()), &decoded),
            static_cast<int32_t>(input.size()));
  EXPECT_EQ(decoded, input);
}

TEST(UlzCompress, NeverReachesBeyondTheWindow) {
  // Repeats 150,000 bytes apart and 131,072 apart are out of reach; the
  // compressor must encode them without distances above 131071.
  Bytes block = wordSoup(40000, 7);
  Bytes input = block + deBruijnPairs() + deBruijnPairs() + block;
  Bytes compressed = compress(input);
  for (const Sequence& s : parseStream(compressed)) {
    EXPECT_LE(s.distance, 131071u);
  }
  Bytes decoded;
  ASSERT_EQ(decompress(compressed, static_cast<int32_t>(input.size()), &decoded),
            static_cast<int32_t>(input.size()));
  EXPECT_EQ(decoded, input);
}

// Inputs of every kind the compressor meets or could meet, of sizes from
// nothing to beyond the window, in an order where small inputs follow large
// ones: a table left with entries of earlier calls must not change a parse.
std::vector<Bytes> referenceInputs() {
  auto nodes = [](int32_t count, uint64_t seed) {
    std::vector<Node> graph = bench::generateGraph(count, seed);
    const auto* raw = reinterpret_cast<const uint8_t*>(graph.data());
    return Bytes(raw, raw + graph.size() * sizeof(Node));
  };
  std::vector<Bytes> inputs = {
      Bytes(),
      bytesOf("abc"),
      nodes(1024, 1),
      repeated("abcdZbcdeX", 3),
      pseudoRandom(5, 2),
      nodes(2048, 2),
      nodes(2, 3),
      wordSoup(300000, 4),
      nodes(256, 4),
      Bytes(200000, 0),
      repeated("ab", 1000),
      pseudoRandom(70000, 5),
      nodes(3, 5),
      deBruijnPairs() + deBruijnPairs() + wordSoup(5000, 6),
      repeated("abcdefgh", 50) + pseudoRandom(130, 7) + repeated("abcdefgh", 3),
      wordSoup(17, 8),
      nodes(700, 9),
  };
  // Nodes whose hash runs into the same slots as those of the nodes before:
  // the same graph once more, and with a few bytes changed.
  Bytes altered = nodes(1024, 1);
  for (size_t i = 0; i < altered.size(); i += 997) altered[i] ^= 0x5A;
  inputs.push_back(nodes(1024, 1));
  inputs.push_back(altered);
  return inputs;
}

Bytes compressWith(UlzTables& tables, const Bytes& input) {
  Bytes output(static_cast<size_t>(ulzCompressBound(static_cast<int32_t>(input.size()))));
  output.resize(static_cast<size_t>(
      ulzCompress(tables, input.data(), static_cast<int32_t>(input.size()), output.data())));
  return output;
}

Bytes compressWithReference(const Bytes& input) {
  Bytes output(static_cast<size_t>(ulzCompressBound(static_cast<int32_t>(input.size()))));
  output.resize(static_cast<size_t>(ulz_reference::compress(
      input.data(), static_cast<int32_t>(input.size()), output.data())));
  return output;
}

TEST(UlzCompress, WritesTheBytesOfTheReferenceCompressor) {
  const std::vector<Bytes> inputs = referenceInputs();
  std::vector<Bytes> expected;
  for (const Bytes& input : inputs) expected.push_back(compressWithReference(input));

  // One set of tables for every call, as a worker thread keeps it; then the
  // same inputs backwards, so each meets the leftovers of other neighbours.
  auto tables = std::make_unique<UlzTables>();
  for (size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(compressWith(*tables, inputs[i]) == expected[i]);
  }
  for (size_t i = inputs.size(); i-- > 0;) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(compressWith(*tables, inputs[i]) == expected[i]);
  }
}

TEST(UlzCompress, ReadsNothingPastTheInput) {
  // Each input sits in a heap block of exactly its size, so that the address
  // sanitizer sees a read one byte past it. Matches that end at the last
  // byte or one before it, with and without a lazy step after them.
  const Bytes inputs[] = {
      bytesOf("abcdefghabcdefgX"), bytesOf("abcdefghabcdefgh"), bytesOf("abcdefabcdeX"),
      bytesOf("aaaaaaaaaaaaaaaaaX"), bytesOf("abcdXabcdYbcdeZbcdeY"), repeated("abcdefgh", 9),
      wordSoup(64, 3) + wordSoup(32, 3) + bytesOf("Q"),
  };
  for (const Bytes& input : inputs) {
    SCOPED_TRACE(hex(input));
    const size_t size = input.size();
    std::unique_ptr<uint8_t[]> exact(new uint8_t[size]);
    std::memcpy(exact.get(), input.data(), size);
    Bytes output(static_cast<size_t>(ulzCompressBound(static_cast<int32_t>(size))));
    output.resize(static_cast<size_t>(
        ulzCompress(ulzThreadTables(), exact.get(), static_cast<int32_t>(size), output.data())));
    EXPECT_TRUE(output == compressWithReference(input));
  }
}

TEST(UlzCompress, KeepsOneSetOfTablesPerThread) {
  UlzTables* mine = &ulzThreadTables();
  EXPECT_EQ(mine, &ulzThreadTables());
  UlzTables* theirs = nullptr;
  std::thread([&theirs] { theirs = &ulzThreadTables(); }).join();
  EXPECT_NE(mine, theirs);
  // What earlier calls left in them changes no output.
  for (const Bytes& input : referenceInputs()) {
    EXPECT_TRUE(compressWith(ulzThreadTables(), input) == compressWithReference(input));
  }
}

TEST(UlzCompress, StartsStampsOverBeforeTheyReachTheLimit) {
  // The stamps of earlier calls grow with every byte compressed; where the
  // next call would pass the limit, the tables start over. Around that
  // point, with the last stamps right below the limit and just after it,
  // the output stays that of the reference.
  const Bytes input = wordSoup(100000, 11);
  const Bytes graph = Bytes(300, 0) + wordSoup(5000, 12);
  const Bytes expected = compressWithReference(input);
  const Bytes expectedGraph = compressWithReference(graph);
  const int32_t size = static_cast<int32_t>(input.size());
  for (uint32_t base : {UlzTables::kStampLimit - size - 1, UlzTables::kStampLimit - size,
                        UlzTables::kStampLimit - size + 1, UlzTables::kStampLimit}) {
    SCOPED_TRACE(base);
    auto tables = std::make_unique<UlzTables>();
    EXPECT_TRUE(compressWith(*tables, graph) == expectedGraph);
    // Entries of the call above stay below the base set here, as the
    // tables' rule wants.
    tables->base = base;
    EXPECT_TRUE(compressWith(*tables, input) == expected);
    EXPECT_TRUE(compressWith(*tables, graph) == expectedGraph);
    EXPECT_TRUE(compressWith(*tables, input) == expected);
  }
}

TEST(UlzCompress, RoundTripsWithinTheBound) {
  const std::vector<Bytes> inputs = {
      pseudoRandom(1, 1),       pseudoRandom(4, 1),     pseudoRandom(127, 2),
      pseudoRandom(128, 2),     pseudoRandom(4096, 3),  pseudoRandom(450560, 4),
      wordSoup(5, 1),           wordSoup(1000, 5),      wordSoup(450560, 6),
      Bytes(450560, 0),         Bytes(17, 0xFF),        deBruijnPairs(),
  };
  for (const Bytes& input : inputs) {
    SCOPED_TRACE(input.size());
    Bytes compressed = compress(input);
    Bytes decoded;
    ASSERT_EQ(decompress(compressed, static_cast<int32_t>(input.size()), &decoded),
              static_cast<int32_t>(input.size()));
    EXPECT_EQ(decoded, input);
    for (const Sequence& s : parseStream(compressed)) {
      if (s.match != 0) {
        EXPECT_GE(s.match, 4u);
      }
    }
  }
}

// ------------------------------------------------------------- decompressor

TEST(UlzDecompress, FailsOneByteShortOfTheTrueSize) {
  for (const ExactCase& c : exactCases()) {
    SCOPED_TRACE(c.name);
    Bytes stream = fromHex(expectedFor(c));
    const int32_t size = static_cast<int32_t>(c.input.size());
    EXPECT_EQ(decompress(stream, size), size);
    EXPECT_EQ(decompress(stream, size - 1), -1);
  }
}

TEST(UlzDecompress, RefusesMalformedStreams) {
  struct Case {
    const char* name;
    const char* stream;
  };
  const Case cases[] = {
      {"tokenWithoutRunEndsStream", "00"},
      {"longMatchTokenEndsStream", "0f"},
      {"runLongerThanInput", "40 61"},
      {"runNumberMissing", "e0"},
      {"runNumberTruncated", "e0 80"},
      {"runNumberPastInput", "e0 05 61 62"},
      {"distanceMissing", "01"},
      {"distanceMissingAfterNumber", "2f 61 0a"},
      {"distanceHalf", "20 61 01"},
      {"distanceZero", "20 61 00 00"},
      {"distanceBeforeStart", "20 61 02 00"},
      {"distanceBit16BeforeStart", "30 61 01 00"},
      {"matchAtStart", "00 01 00"},
      {"lengthNumberTruncated", "2f 61 ff"},
      {"lengthNumberHuge", "2f 61 ff ff ff ff 01 00"},
      {"runNumberHuge", "ff ff ff ff ff 61"},
      {"matchThenTokenWithoutRun", "2f 61 0a 01 00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decompress(fromHex(std::string(c.stream) + " "), 4096), -1);
  }
}

TEST(UlzDecompress, AcceptsStreamsOfOtherWriters) {
  struct Case {
    const char* name;
    const char* stream;
    std::string output;
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"overlappingMatch", "22 61 01 00", std::string(7, 'a')},
      {"distanceTwo", "44 61 62 02 00", "ababababab"},
      {"distanceSevenShortMatch", "e0 00 61 62 63 64 65 66 67 07 00", "abcdefgabcd"},
      {"matchWithoutLiterals", "20 61 01 00 00 05 00", std::string(9, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes decoded;
    Bytes stream = fromHex(std::string(c.stream) + " ");
    ASSERT_EQ(decompress(stream, 64, &decoded), static_cast<int32_t>(c.output.size()));
    EXPECT_EQ(decoded, bytesOf(c.output));
  }
  // Run of 7 + 200 literals: the two-byte number c8 00.
  Bytes stream = fromHex("e0 c8 00 ") + pseudoRandom(207, 5);
  Bytes decoded;
  ASSERT_EQ(decompress(stream, 207, &decoded), 207);
  EXPECT_EQ(decoded, pseudoRandom(207, 5));
}

TEST(UlzDecompress, NeverWritesPastTheLimit) {
  // Every decode here lands close to the limit, where block copies would
  // spill over; the bytes after the limit must stay untouched.
  const Bytes inputs[] = {Bytes(300, 0), repeated("abc", 100), wordSoup(3000, 9),
                          pseudoRandom(40, 1), repeated("abcdefghij", 30)};
  for (const Bytes& input : inputs) {
    Bytes stream = compress(input);
    const int32_t size = static_cast<int32_t>(input.size());
    for (int32_t limit : {size, size - 1, size - 9, size / 2}) {
      Bytes output(static_cast<size_t>(size) + 64, 0xCC);
      int32_t result = ulzDecompress(stream.data(), static_cast<int32_t>(stream.size()),
                                     output.data(), limit);
      EXPECT_EQ(result, limit == size ? size : -1);
      for (size_t i = static_cast<size_t>(limit); i < output.size(); ++i) {
        ASSERT_EQ(output[i], 0xCC) << "byte " << i << " limit " << limit;
      }
    }
  }
}

// Writes a stream sequence by sequence and, beside it, the bytes it stands
// for, produced one byte at a time: a decoder that copies in blocks must give
// the same bytes.
class StreamWriter {
 public:
  void sequence(const Bytes& literals, size_t match, size_t distance) {
    const size_t run = literals.size();
    const size_t lengthCode = match - 4;
    uint8_t token = static_cast<uint8_t>(((distance >> 12) & 0x10) + std::min<size_t>(lengthCode, 15));
    token = static_cast<uint8_t>(token + (std::min<size_t>(run, 7) << 5));
    stream_.push_back(token);
    if (run >= 7) number(run - 7);
    stream_.insert(stream_.end(), literals.begin(), literals.end());
    output_.insert(output_.end(), literals.begin(), literals.end());
    if (lengthCode >= 15) number(match - 19);
    stream_.push_back(static_cast<uint8_t>(distance & 0xFF));
    stream_.push_back(static_cast<uint8_t>((distance >> 8) & 0xFF));
    for (size_t i = 0; i < match; ++i) output_.push_back(output_[output_.size() - distance]);
  }
  void finalRun(const Bytes& literals) {
    const size_t run = literals.size();
    stream_.push_back(static_cast<uint8_t>(std::min<size_t>(run, 7) << 5));
    if (run >= 7) number(run - 7);
    stream_.insert(stream_.end(), literals.begin(), literals.end());
    output_.insert(output_.end(), literals.begin(), literals.end());
  }
  const Bytes& stream() const { return stream_; }
  const Bytes& output() const { return output_; }

 private:
  void number(size_t value) {
    while (value >= 128) {
      stream_.push_back(static_cast<uint8_t>((value & 127) | 128));
      value = (value - 128) >> 7;
    }
    stream_.push_back(static_cast<uint8_t>(value));
  }
  Bytes stream_;
  Bytes output_;
};

TEST(UlzDecompress, BlockCopiesGiveTheBytesOfPlainCopies) {
  // Every shape of sequence the decoder treats apart: short and long runs,
  // matches with and without a length number, below and above the block
  // sizes, and distances that overlap the bytes being produced.
  const size_t runs[] = {0, 1, 6, 7, 8, 40, 300};
  const size_t matches[] = {4, 5, 18, 19, 32, 33, 64, 65, 200};
  const size_t distances[] = {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 64, 65, 1000, 70000};
  StreamWriter writer;
  writer.sequence(pseudoRandom(200, 3), 4, 100);
  writer.sequence(Bytes(), 70000, 150);  // enough bytes behind for every distance
  uint32_t seed = 7;
  for (size_t run : runs) {
    for (size_t match : matches) {
      for (size_t distance : distances) {
        writer.sequence(pseudoRandom(run, ++seed), match, distance);
      }
    }
  }
  writer.finalRun(pseudoRandom(5, 1));
  const Bytes& stream = writer.stream();
  const int32_t size = static_cast<int32_t>(writer.output().size());
  Bytes decoded;
  ASSERT_EQ(decompress(stream, size, &decoded), size);
  EXPECT_TRUE(decoded == writer.output());
  ASSERT_EQ(decompress(stream, size + 1000, &decoded), size);
  EXPECT_TRUE(decoded == writer.output());
  // Limits that end inside the last sequences, with guard bytes after them.
  for (int32_t limit = size - 300; limit < size; ++limit) {
    Bytes output(static_cast<size_t>(size) + 64, 0xCC);
    ASSERT_EQ(ulzDecompress(stream.data(), static_cast<int32_t>(stream.size()), output.data(),
                            limit),
              -1);
    for (size_t i = static_cast<size_t>(limit); i < output.size(); ++i) {
      ASSERT_EQ(output[i], 0xCC) << "byte " << i << " limit " << limit;
    }
  }
}

TEST(UlzDecompress, RefusesNegativeSizes) {
  uint8_t stream[2] = {0x20, 0x61};
  uint8_t output[4];
  EXPECT_EQ(ulzDecompress(stream, -1, output, 4), -1);
  EXPECT_EQ(ulzDecompress(stream, 2, output, -1), -1);
}

TEST(UlzCompressBound, CoversIncompressibleInput) {
  EXPECT_EQ(ulzCompressBound(0), 0);
  EXPECT_EQ(ulzCompressBound(450560), 450560 + 3520 + 16);
  for (size_t size : {1u, 7u, 135u, 70000u, 450560u}) {
    Bytes compressed = compress(pseudoRandom(size, 11));
    EXPECT_LE(compressed.size(), static_cast<size_t>(ulzCompressBound(static_cast<int32_t>(size))));
  }
}

}  // namespace
