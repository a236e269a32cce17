#include "app/directory_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/logger.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class DirectoryWalk : public ::testing::Test {
 protected:
  void SetUp() override { Logger::instance().initialize("", 0, nullptr); }

  void touch(const std::string& relative) { std::ofstream(dir_ / relative) << "x"; }

  TempDir temp_;
  const fs::path dir_ = temp_.path();
};

TEST_F(DirectoryWalk, NamesTheDirectorysOwnEntriesOnlyEachOnce) {
  fs::create_directories(dir_ / "sub/deeper");
  touch("a.pwf");
  touch("sub/a.pwf");
  touch("sub/b.graph");
  touch("sub/deeper/a.pwf");
  std::vector<std::string> expected = {"a.pwf", "sub"};
  // A link to the directory itself is named, never entered. Not every
  // Windows account may create links; the rest is checked there anyway.
  std::error_code linkError;
  fs::create_directory_symlink(".", dir_ / "self", linkError);
  if (!linkError) {
    expected.push_back("self");
  }

  std::vector<std::string> names;
  const Status listed = listEntryNames(dir_, names);
  ASSERT_TRUE(listed.ok()) << listed.describe();
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

TEST_F(DirectoryWalk, RootThatCannotBeReadIsAnError) {
  std::vector<std::string> names;
  const Status listed = listEntryNames(dir_ / "missing", names);
  EXPECT_FALSE(listed.ok());
  EXPECT_FALSE(listed.systemText().empty());
  EXPECT_TRUE(names.empty());
}

TEST_F(DirectoryWalk, CreatesEveryLevelOfAPathAndToleratesWhatExists) {
  const std::string path = (dir_ / "graph/x/y").string();
  EXPECT_TRUE(createDirectoryPath(path).ok());
  EXPECT_TRUE(fs::is_directory(path));
  // Everything exists already: no error, no change.
  EXPECT_TRUE(createDirectoryPath(path).ok());
  EXPECT_TRUE(fs::is_directory(path));
}

// Something else in the way is left alone, and the failure says what it is
// instead of the system's "File exists".
TEST_F(DirectoryWalk, NamesWhatStandsInTheWayOfADirectory) {
  touch("pwf");
  const Status file = createDirectoryPath((dir_ / "pwf").string());
  EXPECT_FALSE(file.ok());
  EXPECT_EQ(file.systemText(), "a file that is no directory is in the way");
  EXPECT_TRUE(fs::is_regular_file(dir_ / "pwf"));

#ifndef _WIN32  // links need privileges there
  fs::create_symlink("nowhere", dir_ / "graph");
  const Status link = createDirectoryPath((dir_ / "graph").string());
  EXPECT_FALSE(link.ok());
  EXPECT_EQ(link.systemText(), "a link to nothing is in the way");
  EXPECT_TRUE(fs::is_symlink(dir_ / "graph"));
#endif
}

}  // namespace
