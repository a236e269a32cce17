/*
 * Runs makeOutputDirectory and missingDirectoryReason inside a fresh temporary directory and
 * checks which directories exist afterwards and what the failures say.
 */
#include "convert/output_directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class OutputDirectoryTest : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return (dir_ / name).string(); }

  TempDir temp_;
  // Declared after temp_, so the temporary directory exists before its path is read.
  const fs::path dir_ = temp_.path();
};

TEST_F(OutputDirectoryTest, MakesEveryMissingDirectory) {
  ASSERT_TRUE(makeOutputDirectory(at("out/new/graph")).ok());
  EXPECT_TRUE(fs::is_directory(dir_ / "out/new/graph"));
  // Made already: nothing to do, and nothing missing.
  EXPECT_TRUE(makeOutputDirectory(at("out/new/graph/")).ok());
  EXPECT_TRUE(missingDirectoryReason(at("out/new/graph")).ok());
}

TEST_F(OutputDirectoryTest, NamesWhatStandsInTheWay) {
  std::ofstream(dir_ / "file") << "x";
  struct Case {
    const char* what;
    std::string directory;
    std::string words;
    int error;
  };
  std::vector<Case> cases = {
      {"a file", at("file/graph"), "unable to use " + at("file") + " as a directory", ENOTDIR},
  };
#ifndef _WIN32
  // The link's target is never made, so the link dangles.
  fs::create_symlink("nowhere", dir_ / "dangling");
  cases.push_back({"a link to nothing", at("dangling/graph"),
                   "the link " + at("dangling") + " points to a missing target", ENOENT});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both functions must give the same words and errno for the same obstacle, since neither meets
    // a missing directory here.
    for (const Status& status :
         {makeOutputDirectory(c.directory), missingDirectoryReason(c.directory)}) {
      EXPECT_EQ(status.what(), c.words);
      EXPECT_EQ(status.systemError(), c.error);
      EXPECT_FALSE(status.systemText().empty());
    }
  }
  // Neither call made the link's target while walking through it.
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
}

TEST_F(OutputDirectoryTest, AskingWhyLeavesTheMissingDirectoryMissing) {
  const Status missing = missingDirectoryReason(at("a/b"));
  EXPECT_EQ(missing.what(), "the directory " + at("a") + " does not exist");
  EXPECT_EQ(missing.systemError(), ENOENT);
  EXPECT_FALSE(fs::exists(dir_ / "a"));
}

}  // namespace
