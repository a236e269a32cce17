/*
 * Tests loadPwf and savePwf against files built byte by byte. The PwfFiles fixture writes byte
 * strings into a temporary directory, loads them into graph_, and reads saved files back. The
 * tests cover each load result with its words and system error, and the author taken from a header
 * with a bad magic. They also cover how record fields map onto Node, an exact load-and-save round
 * trip, the header a save writes, and the save failures.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graph/pwf.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::string;

// Little-endian bytes written field by field, independent of the record
// structs, so that the tests pin the file layout itself.
class ByteWriter {
 public:
  // raw appends the value's host bytes, which are little-endian because node.h refuses to build
  // otherwise.
  ByteWriter& i16(int16_t v) { return raw(&v, 2); }
  ByteWriter& u16(uint16_t v) { return raw(&v, 2); }
  ByteWriter& i32(int32_t v) { return raw(&v, 4); }
  ByteWriter& f32(float v) { return raw(&v, 4); }
  // Cuts the text to size or pads it with zeros, so a text of exactly size characters has no
  // terminating zero.
  ByteWriter& text(const std::string& t, size_t size) {
    std::string field = t.substr(0, size);
    field.resize(size, '\0');
    bytes_ += field;
    return *this;
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  ByteWriter& raw(const void* v, size_t size) {
    bytes_.append(static_cast<const char*>(v), size);
    return *this;
  }
  Bytes bytes_;
};

// The defaults make a valid 80-byte header, with the magic's eighth byte zero.
Bytes headerBytes(int32_t count, const std::string& author = "Tester",
                  const std::string& magic = std::string("PODWAY!\0", 8), int32_t version = 7,
                  const std::string& mapName = "de_somewhere") {
  ByteWriter w;
  w.text(magic, 8).i32(version).i32(count).text(mapName, 32).text(author, 32);
  return w.bytes();
}

// A record with a different value in every field, derived from its number.
Bytes recordBytes(int32_t number, int32_t seed = 0) {
  // Seed 0 means the number itself drives every value. A nonzero seed lets a record carry an
  // invalid number such as -1 while its other fields still differ (recordBytes(-1, 5)).
  const int32_t s = seed == 0 ? number : seed;
  const float f = static_cast<float>(s);
  ByteWriter w;
  // For number 1 this gives flags 0x7f01, origin (1.25, -1.5, 3.75), radius 41, start (12, 13) and
  // end (14, 15), the values RecordFieldsMapOntoTheNode expects.
  w.i32(number).i32(0x7f00 | s);                          // number, flags
  w.f32(f + 0.25f).f32(-f - 0.5f).f32(f * 3.0f + 0.75f);  // origin
  w.f32(40.0f + f);                                       // radius
  w.f32(f + 11.0f).f32(f + 12.0f).f32(f + 13.0f).f32(f + 14.0f);  // start, end
  // The last slot holds -1, the empty-link index.
  for (int i = 0; i < 8; ++i) w.i16(static_cast<int16_t>(i == 7 ? -1 : s + i));
  for (int i = 0; i < 8; ++i) w.u16(static_cast<uint16_t>(0x100 * i + s));
  for (int i = 0; i < 8; ++i) w.f32(f + i).f32(f - i).f32(f * i + 0.125f);
  for (int i = 0; i < 8; ++i) w.i32(1000 * s + i);
  // Stand and crouch fill bytes 200 to 203 of the 204-byte record.
  w.u16(static_cast<uint16_t>(0xA000 + s)).u16(static_cast<uint16_t>(0xB000 + s));
  return w.bytes();
}

// The header's count and the number of records written are separate, so a header can claim more
// records than follow.
Bytes pwfBytes(int32_t count, int32_t records) {
  Bytes bytes = headerBytes(count);
  for (int32_t i = 0; i < records; ++i) {
    bytes += recordBytes(i);
  }
  return bytes;
}

class PwfFiles : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const Bytes& bytes) {
    const fs::path path = dir_ / name;
    // The temporary stream is flushed and closed at the end of this statement, before the path is
    // returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  Bytes read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  PwfResult load(const Bytes& bytes) { return loadBoth(bytes).result; }
  // Every load reuses "in.pwf", overwriting the previous case's bytes.
  PwfLoad loadBoth(const Bytes& bytes) { return loadPwf(graph_, write("in.pwf", bytes).c_str()); }

  Graph graph_;
  TempDir temp_;
  // Declared after temp_, so it is initialised once the temporary directory exists.
  const fs::path dir_ = temp_.path();
};

TEST_F(PwfFiles, LoadResults) {
  struct Case {
    const char* name;
    Bytes bytes;
    PwfResult result;
    size_t nodes;
    // The words for why, empty when the file loads.
    const char* why;
  };
  // One byte short of the 80-byte header.
  const Bytes tooShort = headerBytes(1).substr(0, 79);
  const Case cases[] = {
      {"version 6", headerBytes(1, "a", std::string("PODWAY!\0", 8), 6) + recordBytes(0),
       PwfResult::BadVersion, 99, "not a PWF version 7 file"},
      {"version 8", headerBytes(1, "a", std::string("PODWAY!\0", 8), 8) + recordBytes(0),
       PwfResult::BadVersion, 99, "not a PWF version 7 file"},
      {"header cut short", tooShort, PwfResult::BadHeader, 99, "no PWF header"},
      {"seventh magic byte differs", headerBytes(1, "a", "PODWAY?") + recordBytes(0),
       PwfResult::BadHeader, 99, "no PWF header"},
      {"count 0", headerBytes(0), PwfResult::BadCount, 99, "node count out of range"},
      {"count 1025", pwfBytes(1025, 1025), PwfResult::BadCount, 99, "node count out of range"},
      {"file ends inside the third record", pwfBytes(3, 2) + recordBytes(2).substr(0, 203),
       PwfResult::ShortNode, 2, "the file ends inside a node record"},
      {"number -1", pwfBytes(3, 1) + recordBytes(-1, 5) + recordBytes(2), PwfResult::BadNumber,
       1, "a node number is out of range"},
      {"number count + 1", pwfBytes(3, 2) + recordBytes(4), PwfResult::BadNumber, 2,
       "a node number is out of range"},
      {"number equal to count", pwfBytes(3, 2) + recordBytes(3), PwfResult::Ok, 3, ""},
      // Only the first seven bytes of the magic are compared.
      {"eighth magic byte differs", headerBytes(2, "a", "PODWAY!X") + pwfBytes(2, 2).substr(80),
       PwfResult::Ok, 2, ""},
      {"count 1024", pwfBytes(1024, 1024), PwfResult::Ok, 1024, ""},
      // A negative count passes the count test and reads nothing; the
      // conversion refuses the empty array.
      {"negative count", headerBytes(-5) + recordBytes(0), PwfResult::Ok, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Presetting 99 nodes shows which refusals leave the old nodes alone: those before the count
    // check keep all 99.
    graph_.nodes.assign(99, Node());
    const PwfLoad loaded = loadBoth(c.bytes);
    EXPECT_EQ(loaded.result, c.result);
    EXPECT_EQ(graph_.nodes.size(), c.nodes);
    EXPECT_EQ(loaded.status.ok(), c.result == PwfResult::Ok);
    EXPECT_EQ(loaded.status.what(), c.why);
    EXPECT_EQ(loaded.status.systemError(), 0);
  }

  // A missing file gives OpenFailed with ENOENT and leaves the nodes untouched.
  graph_.nodes.assign(99, Node());
  const std::string missing = (dir_ / "missing.pwf").string();
  const PwfLoad unopened = loadPwf(graph_, missing.c_str());
  EXPECT_EQ(unopened.result, PwfResult::OpenFailed);
  EXPECT_EQ(unopened.status.what(), "unable to open " + missing);
  EXPECT_EQ(unopened.status.systemError(), ENOENT);
  EXPECT_EQ(graph_.nodes.size(), 99u);
}

TEST_F(PwfFiles, AuthorIsTakenEvenWhenTheMagicIsWrong) {
  graph_.author = "previous";
  // The author is read before the magic is checked, so it is replaced even though the load is
  // refused.
  EXPECT_EQ(load(headerBytes(1, "Somebody Else", "PODWAX!") + recordBytes(0)),
            PwfResult::BadHeader);
  EXPECT_EQ(graph_.author, "Somebody Else");

  // A full 32-byte author has no terminating zero; the map name does not leak in.
  const std::string full(32, 'w');
  EXPECT_EQ(load(headerBytes(1, full) + recordBytes(0)), PwfResult::Ok);
  EXPECT_EQ(graph_.author, full);
}

TEST_F(PwfFiles, RecordFieldsMapOntoTheNode) {
  ASSERT_EQ(load(pwfBytes(2, 2)), PwfResult::Ok);
  const Node& node = graph_.nodes[1];
  EXPECT_EQ(node.number, 1);
  EXPECT_EQ(node.flags, 0x7f01);
  EXPECT_EQ(node.origin.x, 1.25f);
  EXPECT_EQ(node.origin.y, -1.5f);
  EXPECT_EQ(node.origin.z, 3.75f);
  EXPECT_EQ(node.radius, 41.0f);
  EXPECT_EQ(node.start.x, 12.0f);
  EXPECT_EQ(node.start.y, 13.0f);
  EXPECT_EQ(node.start.z, 0.0f);
  EXPECT_EQ(node.end.x, 14.0f);
  EXPECT_EQ(node.end.y, 15.0f);
  EXPECT_EQ(node.end.z, 0.0f);
  EXPECT_EQ(node.light, 0.0f);
  EXPECT_EQ(node.display, 0.0f);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const Link& link = node.links[i];
    EXPECT_EQ(link.index, i == 7 ? -1 : 1 + i);
    EXPECT_EQ(link.flags, 0x100 * i + 1);
    EXPECT_EQ(link.velocity.x, 1.0f + i);
    EXPECT_EQ(link.velocity.y, 1.0f - i);
    EXPECT_EQ(link.velocity.z, i + 0.125f);
    EXPECT_EQ(link.distance, 1000 + i);
  }
  // The record's stand and crouch values are not taken over.
  EXPECT_EQ(node.vis.stand, 0);
  EXPECT_EQ(node.vis.crouch, 0);
}

// Turning them into view angles is the conversion's business.
TEST_F(PwfFiles, CampPointsLoadAsTheFileHasThem) {
  // Bytes 8 to 39 of a record hold origin, radius, start and end, which the geometry below
  // overwrites.
  Bytes record = recordBytes(0);
  ByteWriter geometry;  // origin (0, 0, 0), start (100, 0), end (-100, 0)
  geometry.f32(0).f32(0).f32(0).f32(40).f32(100).f32(0).f32(-100).f32(0);
  record.replace(8, 32, geometry.bytes());
  const Bytes file = headerBytes(1) + record;

  ASSERT_EQ(load(file), PwfResult::Ok);
  EXPECT_EQ(graph_.nodes[0].start.x, 100.0f);
  EXPECT_EQ(graph_.nodes[0].end.x, -100.0f);
  EXPECT_EQ(graph_.nodes[0].radius, 40.0f);
}

TEST_F(PwfFiles, LoadAndSaveReproduceTheFile) {
  const int32_t count = 5;
  // Seeds 20 to 24 keep the node numbers 0 to 4 valid. The link indexes (seed + slot) point past
  // the node count, which the loader does not check.
  Bytes original = headerBytes(count, "Round Tripper");
  for (int32_t i = 0; i < count; ++i) {
    original += recordBytes(i, 20 + i);
  }
  write("source.pwf", original);
  ASSERT_EQ(loadPwf(graph_, (dir_ / "source.pwf").string().c_str()).result, PwfResult::Ok);
  fs::create_directories(dir_ / "out");
  // Replaces whatever is there.
  write("out/map1.pwf", Bytes(5000, 'x'));
  ASSERT_TRUE(savePwf(graph_, "map1.pwf", (dir_ / "out").string().c_str()).ok());

  // Stand and crouch are lost on the way, and the saver writes a map name of
  // its own, taken from the file name.
  Bytes expected = original;
  ByteWriter mapName;
  mapName.text("map1", 32);
  // The map name starts at header offset 16; "map1.pwf" loses its four-byte ending.
  expected.replace(16, 32, mapName.bytes());
  for (int32_t i = 0; i < count; ++i) {
    // Offset 80 + 204 * i + 200 is record i's stand and crouch, which come back as zero because
    // pwfNodeToNode drops them.
    expected.replace(80 + 204 * i + 200, 4, Bytes(4, '\0'));
  }
  EXPECT_EQ(read("out/map1.pwf"), expected);
}

TEST_F(PwfFiles, SavedHeader) {
  struct Case {
    const char* name;
    std::string fileName;
    std::string author;
    std::string mapName;
    std::string authorField;
  };
  // forty loses its last four characters as an ending, and the remaining 36 are cut to the 31 that
  // fit before the zero. author40 is cut to 32 bytes with no terminator.
  const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
  const std::string author40 = "The author whose name is far too long!!!";
  const Case cases[] = {
      {"plain", "map1.pwf", "Tester", "map1", "Tester"},
      {"forty characters", forty, "Tester", forty.substr(0, 31), "Tester"},
      {"four characters", "ab.c", "", "ab.c", ""},
      {"long author", "x.pwf", author40, "x", author40.substr(0, 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    graph_.nodes.assign(2, Node());
    // These values are nonzero, yet the expected records are all zero bytes, which shows neither
    // field is stored.
    graph_.nodes[1].start.z = 7.0f;  // not stored
    graph_.nodes[1].light = 3.0f;    // not stored
    graph_.author = c.author;
    ASSERT_TRUE(savePwf(graph_, c.fileName.c_str(), dir_.string().c_str()).ok());

    ByteWriter header;
    header.text(std::string("PODWAY!\0", 8), 8).i32(7).i32(2).text(c.mapName, 32).text(
        c.authorField, 32);
    Bytes node(204, '\0');
    EXPECT_EQ(read(c.fileName), header.bytes() + node + node);
  }
}

TEST_F(PwfFiles, SaveReportsFailures) {
  graph_.nodes.assign(3, Node());

  // The directory does not exist, so the open fails with ENOENT, and the message names the joined
  // path.
  const std::string missing = (dir_ / "no" / "such" / "dir").string();
  const Status unopened = savePwf(graph_, "map.pwf", missing.c_str());
  EXPECT_EQ(unopened.what(), "unable to create " + missing + "/map.pwf");
  EXPECT_EQ(unopened.systemError(), ENOENT);

  // Too long for a message buffer: cutting it would name another file, here
  // one in the directory itself.
  std::string directory = dir_.string();
  // Each "/." adds two characters without changing the directory named, so a cut path could still
  // name a real place.
  while (directory.size() < 700) {
    directory += "/.";
  }
  const std::string name = std::string(100, 'm') + ".pwf";
  ASSERT_GT(directory.size() + 1 + name.size(), 767u);
  const Status tooLong = savePwf(graph_, name.c_str(), directory.c_str());
  EXPECT_EQ(tooLong.what(), "the path " + directory + "/" + name + " is too long");
  EXPECT_EQ(tooLong.systemError(), 0);
  // The refusal comes before any file is opened, so nothing appears in the directory.
  EXPECT_TRUE(fs::is_empty(dir_));

#ifdef __linux__
  // Opens fine, but no byte fits: the write or the close has to tell.
  const Status full = savePwf(graph_, "full", "/dev");
  EXPECT_EQ(full.what(), "unable to write /dev/full");
  EXPECT_EQ(full.systemError(), ENOSPC);
#endif
}

}  // namespace
