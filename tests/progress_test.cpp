// The progress line of long directory conversions and credits scans: drawn
// in place on a terminal's standard error once a run has taken a while,
// erased before every other line and at the end, and never written into a
// pipe, nor in quiet or --json runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/console_texts.h"
#include "tests/support/process.h"
#include "tests/support/sample_inputs.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Enough files that their lines overflow a terminal's buffer: the run cannot
// end before the test has read its first lines and held it up.
constexpr int kFiles = 200;

// Runs nodix on a pseudo-terminal (standard output and error both), held up
// for a second and a half once `pauseAfter` has appeared, so that the run
// outlasts the progress line's delay. Returns what the terminal showed.
ProcessResult runOnHeldTerminal(const std::string& pauseAfter,
                                const std::vector<std::string>& args,
                                const std::string& workDir) {
  std::vector<std::string> words = {std::string(NODIX_SOURCE_DIR) + "/tests/support/pty_run.py",
                                    "--pause", pauseAfter, "1.5", "-", nodixBinary()};
  words.insert(words.end(), args.begin(), args.end());
  return runProcess("/usr/bin/python3", words, "", workDir);
}

// The terminal's text without the progress line: every draw ("\r" and a
// text) and every erase ("\r", blanks, "\r") taken out. A draw that was never
// erased keeps its text, and the comparison fails.
std::string withoutProgress(const std::string& shown) {
  static const std::regex kProgress("(\r[^\r\n]*)+\r");
  return std::regex_replace(shown, kProgress, "");
}

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (findProgram("python3").empty()) GTEST_SKIP() << "python3 is not installed";
  }
  TempDir dir_;
};

TEST_F(ProgressTest, DirectoryConversionShowsItsProgressOnlyOnATerminal) {
  fs::create_directories(dir_ / "maps");
  for (int i = 0; i < kFiles; ++i) {
    writeFile(dir_ / "maps" / ("map" + std::to_string(1000 + i) + ".pwf"), fixture::goodPwf());
  }
  // On a pipe: no progress, whatever the run's length.
  const ProcessResult piped = runNodix({"-j1", "-C", "maps"}, dir_.str());
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(piped.out.find('\r'), std::string::npos);

  const ProcessResult shown =
      runOnHeldTerminal("map1000.graph: File saved.", {"-j1", "-C", "maps"}, dir_.str());
  ASSERT_EQ(shown.exitCode, 0) << shown.out;
  EXPECT_TRUE(std::regex_search(
      shown.out, std::regex("\rConverting maps: [0-9]+ of 200 files, map1[0-9]{3}\\.pwf")))
      << shown.out.substr(0, 2000);
  EXPECT_NE(shown.out.find("\rConverting maps: 200 of 200 files"), std::string::npos);
  // Everything else is the run's own lines, unchanged and in order.
  EXPECT_EQ(withoutProgress(shown.out), piped.out);

  // Quiet and --json runs never draw it.
  for (const char* mode : {"-q", "--json"}) {
    const ProcessResult plain =
        runOnHeldTerminal("Orvo", {mode, "-j1", "-C", "maps"}, dir_.str());
    EXPECT_EQ(plain.exitCode, 0) << mode;
    EXPECT_EQ(plain.out.find("Converting"), std::string::npos) << mode;
    EXPECT_EQ(plain.out.find('\r'), std::string::npos) << mode;
  }
}

TEST_F(ProgressTest, CreditsScanCountsTheGraphsOnlyOnATerminal) {
  // Graphs that do not load each get a line: long names fill the terminal.
  const std::string padding(120, 'x');
  fs::create_directories(dir_ / "maps");
  writeFile(dir_ / "maps" / "good.graph", fixture::goodGraph());
  for (int i = 0; i < kFiles; ++i) {
    writeFile(dir_ / "maps" / ("junk" + std::to_string(1000 + i) + padding + ".graph"), "junk");
  }
  const ProcessResult piped = runNodix({"-L", "maps"}, dir_.str());
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(piped.out.find("Collected"), std::string::npos);
  EXPECT_EQ(piped.out.find('\r'), std::string::npos);

  const ProcessResult shown = runOnHeldTerminal("ERROR junk", {"-L", "maps"}, dir_.str());
  ASSERT_EQ(shown.exitCode, 0) << shown.out;
  EXPECT_TRUE(std::regex_search(
      shown.out, std::regex("\rCollected [01] graphs in maps: [0-9]+ of 201 files, ")))
      << shown.out.substr(0, 2000);
  EXPECT_EQ(withoutProgress(shown.out), piped.out);
}

}  // namespace
