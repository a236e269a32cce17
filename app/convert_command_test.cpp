#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/nodix.h"
#include "core/logger.h"
#include "tests/support/temp_dir.h"
#include "tests/support/waypoint_files.h"

namespace fs = std::filesystem;

namespace {

class ConvertCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "d");
    start_ = fs::current_path();
    fs::current_path(dir_);
    Logger::instance().initialize("", 0, nullptr);
    nodix_.values["print_summ"] = "0";
    nodix_.values["remove_useless"] = "1";
    nodix_.values["fix_camp_dirs"] = "1";
  }

  void TearDown() override {
    fs::current_path(start_);
  }

  Nodix nodix_;
  TempDir temp_;
  const fs::path dir_ = temp_.path();
  fs::path start_;
};

TEST_F(ConvertCommandTest, DirectoryConversionComesBackToTheStartDirectory) {
  std::ofstream(dir_ / "d/a.pwf", std::ios::binary) << fixture::pwfFileBytes(fixture::ring(6));
  std::ofstream(dir_ / "d/b.graph", std::ios::binary)
      << fixture::graphFileBytes(fixture::ring(6), "someone");
  EXPECT_EQ(nodix_.convert("d"), kExitSuccess);
  EXPECT_EQ(fs::current_path(), dir_);
  EXPECT_EQ(nodix_.processed, 1);
  EXPECT_EQ(nodix_.saved, 1);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "d/graph/a.graph"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "d/pwf/b.pwf"));
}

TEST_F(ConvertCommandTest, AnswersForEveryKindOfObject) {
  std::ofstream(dir_ / "readme.txt") << "text";
  std::ofstream(dir_ / "x.pwf", std::ios::binary) << fixture::pwfFileBytes(fixture::ring(6));
  EXPECT_EQ(nodix_.convert("readme.txt"), kNotHandled);
  EXPECT_EQ(nodix_.convert("missing"), kExitFailure);
  EXPECT_EQ(nodix_.convert("x.pwf"), kExitSuccess);
  // A name too long for the file system: its status cannot be read.
  EXPECT_EQ(nodix_.convert(std::string(300, 'z')), kExitFailure);
  EXPECT_EQ(fs::current_path(), dir_);
}

}  // namespace
