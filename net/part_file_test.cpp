/*
 * Exercises PartFile in a fresh temporary directory per test. The target appears only on commit,
 * an old file survives until then, existing .part names are skipped, and a missing directory makes
 * every step fail.
 */
#include "net/part_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class PartFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // A random suffix keeps separate runs from sharing a directory.
    dir = fs::temp_directory_path() / ("nodix-part-" + std::to_string(random()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string path(const char* name) const { return (dir / name).string(); }
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void write(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // Counting directory entries shows whether a temporary file was left behind.
  size_t entries() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }

  fs::path dir;
};

TEST_F(PartFileTest, TargetAppearsOnlyOnCommit) {
  PartFile file(path("map1.graph"));
  ASSERT_TRUE(file.open());
  EXPECT_EQ(file.temporaryPath(), path("map1.graph") + ".part");
  ASSERT_TRUE(file.write("abc", 3));
  EXPECT_FALSE(fs::exists(path("map1.graph")));
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(read(path("map1.graph")), "abc");
  // One entry: only the target, with no .part file left.
  EXPECT_EQ(entries(), 1u);
}

TEST_F(PartFileTest, CommitReplacesAnOldFile) {
  write(path("map1.graph"), "old");
  {
    PartFile file(path("map1.graph"));
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("new", 3));
    // Still the old bytes, because writing goes only to the temporary.
    EXPECT_EQ(read(path("map1.graph")), "old");
    ASSERT_TRUE(file.commit());
  }
  EXPECT_EQ(read(path("map1.graph")), "new");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(PartFileTest, WithoutCommitNothingChanges) {
  write(path("map1.graph"), "old");
  {
    PartFile file(path("map1.graph"));
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("partial", 7));
  }
  // The destructor ran without a commit, removing map1.graph.part and leaving the old bytes.
  EXPECT_EQ(read(path("map1.graph")), "old");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(PartFileTest, TemporaryNameAvoidsExistingFiles) {
  write(path("m.part"), "keep");
  write(path("m.part1"), "keep too");
  PartFile file(path("m"));
  ASSERT_TRUE(file.open());
  // ".part" and ".part1" are taken, so the third name tried is used.
  EXPECT_EQ(file.temporaryPath(), path("m") + ".part2");
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(read(path("m.part")), "keep");
  EXPECT_EQ(read(path("m.part1")), "keep too");
}

TEST_F(PartFileTest, FailsInAMissingDirectory) {
  // fopen fails in a directory that does not exist. With file_ still null, write and commit also
  // return false.
  PartFile file((dir / "missing" / "m").string());
  EXPECT_FALSE(file.open());
  EXPECT_FALSE(file.write("x", 1));
  EXPECT_FALSE(file.commit());
}

}  // namespace
