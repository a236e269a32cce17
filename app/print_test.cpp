#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/nodix.h"
#include "core/line_end.h"
#include "core/logger.h"

namespace {

// The text as a text-mode stream writes it.
std::string eol(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == '\n') {
      result += kTextLineEnd;
    } else {
      result += c;
    }
  }
  return result;
}

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "nodix-print-test.txt";
    std::remove(path_.c_str());
    Logger::instance().initialize(path_.c_str(), 0, nullptr);
  }
  void TearDown() override {
    Logger::instance().setDisabled(true);
    std::remove(path_.c_str());
  }
  std::string log() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The log line without its time stamp.
  std::string logBody() const {
    static const std::regex stamp("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} ");
    return std::regex_replace(log(), stamp, "");
  }
  Nodix nodix_;
  std::string path_;
};

}  // namespace

TEST_F(PrintTest, ConsoleGetsTheTextAsFormattedLogGetsItTrimmed) {
  ::testing::internal::CaptureStdout();
  nodix_.print("\n-------------Summary----------------");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            eol("\n-------------Summary----------------\n"));
  EXPECT_EQ(logBody(), eol("(INFO): -------------Summary----------------\n"));
}

TEST_F(PrintTest, TrailingNewlineGivesAnEmptyConsoleLine) {
  ::testing::internal::CaptureStdout();
  nodix_.print("%s: Clearing useless connections.\n", "map1.graph");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            eol("map1.graph: Clearing useless connections.\n\n"));
  EXPECT_EQ(logBody(), eol("(INFO): map1.graph: Clearing useless connections.\n"));
}

TEST_F(PrintTest, BlanksOnlyGiveAnEmptyLogMessage) {
  ::testing::internal::CaptureStdout();
  nodix_.print(" \t\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), eol(" \t\n\n"));
  EXPECT_EQ(logBody(), eol("(INFO): \n"));
}

TEST_F(PrintTest, LongMessageIsCutAt767CharactersOnBothRoads) {
  std::string message(1000, 'q');
  ::testing::internal::CaptureStdout();
  nodix_.print("%s", message.c_str());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), eol(std::string(767, 'q') + "\n"));
  std::string line = log();
  EXPECT_EQ(line.size(), 767u);
  EXPECT_NE(line.back(), '\n');
}

TEST_F(PrintTest, CallbackGetsTheTrimmedText) {
  std::string seen;
  Logger::instance().initialize(path_.c_str(), 0, [&](const char* text) { seen = text; });
  ::testing::internal::CaptureStdout();
  nodix_.print("  padded  ");
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(seen, "padded");
}
