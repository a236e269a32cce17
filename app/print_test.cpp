#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/console.h"
#include "core/line_end.h"
#include "core/logger.h"

namespace {

// The text as the log, a text-mode file, holds it.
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

// What the program wrote on standard output. On Windows the console's line
// ends come back translated or not depending on where the capture reads them
// from, so they are compared as plain line feeds there.
std::string capturedConsole() {
  std::string text = ::testing::internal::GetCapturedStdout();
#ifdef _WIN32
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      plain += text[i];
    }
  }
  return plain;
#else
  return text;
#endif
}

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One file per test: CTest runs the tests of this suite side by side.
    path_ = ::testing::TempDir() + "nodix-print-test-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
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
  Console console_;
  std::string path_;
};

}  // namespace

TEST_F(PrintTest, ConsoleGetsTheTextAsFormattedLogGetsItTrimmed) {
  ::testing::internal::CaptureStdout();
  console_.print("\n-------------Summary----------------");
  EXPECT_EQ(capturedConsole(), "\n-------------Summary----------------\n");
  EXPECT_EQ(logBody(), eol("(INFO): -------------Summary----------------\n"));
}

TEST_F(PrintTest, TrailingNewlineGivesAnEmptyConsoleLine) {
  ::testing::internal::CaptureStdout();
  console_.print("%s: Clearing useless connections.\n", "map1.graph");
  EXPECT_EQ(capturedConsole(), "map1.graph: Clearing useless connections.\n\n");
  EXPECT_EQ(logBody(), eol("(INFO): map1.graph: Clearing useless connections.\n"));
}

TEST_F(PrintTest, BlanksOnlyGiveAnEmptyLogMessage) {
  ::testing::internal::CaptureStdout();
  console_.print(" \t\n");
  EXPECT_EQ(capturedConsole(), " \t\n\n");
  EXPECT_EQ(logBody(), eol("(INFO): \n"));
}

TEST_F(PrintTest, LongMessageIsCutAt767CharactersOnBothRoads) {
  std::string message(1000, 'q');
  ::testing::internal::CaptureStdout();
  console_.print("%s", message.c_str());
  EXPECT_EQ(capturedConsole(), std::string(767, 'q') + "\n");
  std::string line = log();
  EXPECT_EQ(line.size(), 767u);
  EXPECT_NE(line.back(), '\n');
}

TEST_F(PrintTest, CallbackGetsTheTrimmedText) {
  std::string seen;
  Logger::instance().initialize(path_.c_str(), 0, [&](const char* text) { seen = text; });
  ::testing::internal::CaptureStdout();
  console_.print("  padded  ");
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(seen, "padded");
}
