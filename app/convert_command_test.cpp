#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/commands.h"
#include "app/convert_command.h"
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
    options_.printSummary = false;
  }

  int convert(const std::string& name) {
    summary_ = RunSummary();
    return convertNames(options_, console_, summary_, {name});
  }

  void TearDown() override {
    fs::current_path(start_);
  }

  RunOptions options_;
  Console console_;
  RunSummary summary_;
  TempDir temp_;
  const fs::path dir_ = temp_.path();
  fs::path start_;
};

TEST_F(ConvertCommandTest, DirectoryConversionComesBackToTheStartDirectory) {
  std::ofstream(dir_ / "d/a.pwf", std::ios::binary) << fixture::pwfFileBytes(fixture::ring(6));
  std::ofstream(dir_ / "d/b.graph", std::ios::binary)
      << fixture::graphFileBytes(fixture::ring(6), "someone");
  EXPECT_EQ(convert("d"), kExitSuccess);
  EXPECT_EQ(fs::current_path(), dir_);
  EXPECT_EQ(summary_.processed, 1);
  EXPECT_EQ(summary_.saved, 1);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "d/graph/a.graph"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "d/pwf/b.pwf"));
}

TEST_F(ConvertCommandTest, AnswersForEveryKindOfObject) {
  std::ofstream(dir_ / "readme.txt") << "text";
  std::ofstream(dir_ / "x.pwf", std::ios::binary) << fixture::pwfFileBytes(fixture::ring(6));
  // Only -D or -U beside -C takes a run of names -C has nothing to do with.
  EXPECT_FALSE(convertLeavesRunToNextCommand(options_, {"readme.txt"}));
  RunOptions withDownload = options_;
  withDownload.download = "x.graph";
  EXPECT_TRUE(convertLeavesRunToNextCommand(withDownload, {"readme.txt"}));
  EXPECT_FALSE(convertLeavesRunToNextCommand(withDownload, {"readme.txt", "x.pwf"}));
  EXPECT_FALSE(convertLeavesRunToNextCommand(withDownload, {"missing.txt"}));
  EXPECT_EQ(convert("missing"), kExitFailure);
  EXPECT_EQ(convert("x.pwf"), kExitSuccess);
  // A name too long for the file system: its status cannot be read.
  EXPECT_EQ(convert(std::string(300, 'z')), kExitFailure);
  EXPECT_EQ(fs::current_path(), dir_);
}

// A graph of more nodes than a PWF file holds cannot go back to PWF: the run
// fails although none of the ten counters, which only the PWF direction
// moves, shows it.
TEST_F(ConvertCommandTest, GraphTooBigForPwfFailsTheRunInADirectory) {
  std::ofstream(dir_ / "d/a.pwf", std::ios::binary) << fixture::pwfFileBytes(fixture::ring(6));
  std::ofstream(dir_ / "d/big.graph", std::ios::binary)
      << fixture::graphFileBytes(fixture::ring(1100), "someone");
  EXPECT_EQ(convert("d"), kExitFailure);
  EXPECT_EQ(summary_.failures, 1);
  EXPECT_EQ(summary_.processed, 1);
  EXPECT_EQ(summary_.saved, 1);
  EXPECT_FALSE(fs::exists(dir_ / "d/pwf/big.pwf"));
}

}  // namespace
