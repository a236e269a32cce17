/*
 * Tests the Logger singleton through the file it writes: line format, appending across
 * initializations, the disabled state, the cut of long lines, callback order, wants, a file name
 * limited by a length, a single complaint on standard error, and when a failed file is tried
 * again. Each test logs to its own file, and TearDown leaves the singleton disabled with an empty
 * name and no callback.
 */
#include "core/logger.h"

#include "core/line_end.h"
#include "core/platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One file per test: CTest runs the tests of this suite side by side.
    path_ = ::testing::TempDir() + "nodix-logger-test-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    // A file left over from an earlier run would break the tests that expect no file at all, or
    // only this test's lines.
    std::remove(path_.c_str());
  }
  void TearDown() override {
    // initialize closes the file and drops the callback, but it also enables the logger again, so
    // setDisabled must follow it; otherwise a later line would try to open the empty name.
    Logger::instance().initialize("", 0, nullptr);
    Logger::instance().setDisabled(true);
    std::remove(path_.c_str());
  }
  std::string content() const { return readAll(path_); }
  static std::string readAll(const std::string& path) {
    // Binary mode keeps CR LF exactly as written, so the checks see the platform's kTextLineEnd.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string path_;
};


}  // namespace

TEST_F(LoggerTest, WritesStampLevelAndMessagePerLine) {
  Logger::instance().initialize(path_.c_str(), 0, nullptr);
  Logger::instance().message(kLevelError, "Unable to open %s file for reading (filename: '%s').",
                             "Graph", "a.graph");
  Logger::instance().writeLine(kLevelInfo, "second");
  std::string text = content();
  // The regex pins the whole file: two lines, each one a stamp, the level in parentheses and the
  // message, ended by the line end that text mode made of '\n'.
  std::regex line(
      std::string("(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}) \\(ERROR\\): Unable to open Graph file "
                  "for reading \\(filename: 'a.graph'\\)\\.") +
      kTextLineEnd + "\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} \\(INFO\\): second" + kTextLineEnd);
  EXPECT_TRUE(std::regex_match(text, line)) << text;
}

TEST_F(LoggerTest, AppendsAcrossInitializationsOlderLinesFirst) {
  Logger::instance().initialize(path_.c_str(), 0, nullptr);
  Logger::instance().writeLine(kLevelInfo, "first run");
  // The second initialize closes the first file, and the next line opens it again for appending,
  // so the older lines stay first.
  Logger::instance().initialize(path_.c_str(), 0, nullptr);
  Logger::instance().writeLine(kLevelInfo, "second run");
  std::string text = content();
  ASSERT_NE(text.find("first run"), std::string::npos);
  EXPECT_LT(text.find("first run"), text.find("second run"));
}

TEST_F(LoggerTest, DisabledLoggerWritesNothingAndCreatesNoFile) {
  Logger::instance().initialize(path_.c_str(), 0, nullptr);
  Logger::instance().setDisabled(true);
  Logger::instance().message(kLevelInfo, "hidden");
  std::ifstream in(path_);
  // The file is opened only at the first written line, and writeLine returns before reaching that
  // point while disabled.
  EXPECT_FALSE(in.good());
}

TEST_F(LoggerTest, LongLineIsCutAt767CharactersWithoutItsNewline) {
  Logger::instance().initialize(path_.c_str(), 0, nullptr);
  std::string message(1000, 'm');
  Logger::instance().writeLine(kLevelInfo, message.c_str());
  std::string text = content();
  EXPECT_EQ(text.size(), 767u);
  // The cut also takes away the newline, so the file ends in the middle of the message.
  EXPECT_NE(text.back(), '\n');
}

TEST_F(LoggerTest, CallbackReceivesEveryMessageAfterItWasWritten) {
  std::vector<std::string> seen;
  Logger::instance().initialize(path_.c_str(), 0,
                                [&](const char* text) { seen.push_back(text + content()); });
  Logger::instance().message(kLevelInfo, "%d waypoints", 3);
  ASSERT_EQ(seen.size(), 1u);
  // A prefix check: the callback gets the bare message, without the stamp or the level.
  EXPECT_EQ(seen[0].rfind("3 waypoints", 0), 0u);
  EXPECT_NE(seen[0].find(std::string("(INFO): 3 waypoints") + kTextLineEnd), std::string::npos);
}

// What no file and no callback takes is not even formatted.
TEST_F(LoggerTest, DiagnosticsAreWantedByAnOpenLogOrACallback) {
  Logger& logger = Logger::instance();
  logger.initialize(path_.c_str(), 0, nullptr);
  EXPECT_TRUE(logger.wants(kLevelInfo));
  logger.setDisabled(true);
  // Disabled with no callback, nothing wants a diagnostic at all.
  EXPECT_FALSE(logger.wants(kLevelError));
  std::vector<std::string> seen;
  logger.initialize(path_.c_str(), 0, [&](const char* text) { seen.push_back(text); });
  // Disabled again, because initialize re-enables; a callback alone still makes the diagnostic
  // wanted, and message reaches it.
  logger.setDisabled(true);
  EXPECT_TRUE(logger.wants(kLevelInfo));
  logger.message(kLevelInfo, "%d waypoints", 3);
  EXPECT_EQ(seen, std::vector<std::string>{"3 waypoints"});
}

TEST_F(LoggerTest, FileNameWithLengthTakesOnlyThatPrefix) {
  std::string padded = path_ + "-not-part-of-the-name";
  // The buffer runs on past the name, so only the first path_.size() characters may be taken.
  Logger::instance().initialize(padded.c_str(), path_.size(), nullptr);
  EXPECT_EQ(Logger::instance().fileName(), path_);
}

TEST_F(LoggerTest, UnopenableFileIsNamedOnceOnStandardError) {
  Logger::instance().initialize("/nonexistent-dir/nodix.txt", 0, nullptr);
  ::testing::internal::CaptureStderr();
  Logger::instance().writeLine(kLevelError, "dropped");
  // openFailed_ stays set after the first failure, so this line must add nothing to standard
  // error.
  Logger::instance().writeLine(kLevelError, "dropped as well");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "/nonexistent-dir/nodix.txt: Unable to write the log file (" +
                platform::describeError(ENOENT) + ").\n");
}

#ifndef _WIN32
// One open for the whole run: lines after the first go to the file opened
// then, even when its name has moved on in the meantime.
TEST_F(LoggerTest, FileOpenedAtTheFirstLineTakesEveryLaterLine) {
  Logger::instance().initialize(path_.c_str(), 0, nullptr);
  Logger::instance().writeLine(kLevelInfo, "first");
  const std::string moved = path_ + ".moved";
  // On POSIX, a rename moves the name of an open file, and the logger keeps writing through the
  // handle it already has.
  ASSERT_EQ(std::rename(path_.c_str(), moved.c_str()), 0);
  Logger::instance().writeLine(kLevelInfo, "second");
  const std::string text = readAll(moved);
  std::remove(moved.c_str());
  EXPECT_NE(text.find("(INFO): second"), std::string::npos) << text;
  // No new file appears under the old name, which reopening the file for each line would have
  // created.
  EXPECT_FALSE(std::ifstream(path_).good());
}
#endif

TEST_F(LoggerTest, FileThatDidNotOpenIsTriedAgainOnlyAfterInitialize) {
  const std::string directory = path_ + ".d";
  const std::string file = directory + "/nodix.txt";
  Logger::instance().initialize(file.c_str(), 0, nullptr);
  Logger::instance().writeLine(kLevelInfo, "lost: no directory yet");
  // The directory appears only after the failed open; openFailed_ keeps the next line from trying
  // again.
  ASSERT_TRUE(std::filesystem::create_directory(directory));
  Logger::instance().writeLine(kLevelInfo, "lost as well");
  EXPECT_FALSE(std::ifstream(file).good());
  // initialize clears openFailed_ through close, so the next line opens the file, which can now be
  // created.
  Logger::instance().initialize(file.c_str(), 0, nullptr);
  Logger::instance().writeLine(kLevelInfo, "kept");
  // Closes the log file before it is read back and removed.
  Logger::instance().initialize("", 0, nullptr);
  const std::string text = readAll(file);
  std::remove(file.c_str());
  std::filesystem::remove(directory);
  EXPECT_EQ(text.find("lost"), std::string::npos);
  EXPECT_NE(text.find("(INFO): kept"), std::string::npos);
}
