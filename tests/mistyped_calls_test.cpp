// Calls a user easily gets wrong: an option misspelt or missing its
// argument, a name misspelt, a file nodix does not convert. Each gets one
// line saying what is wrong and a status a script can test, never the help
// text; with --json, standard output holds JSON lines and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/console_texts.h"
#include "tests/support/process.h"
#include "tests/support/sample_inputs.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string kTryHelp = "Try 'nodix --help' for more information.\n";

// Fails the test unless every line of the text parses as JSON.
void expectJsonLinesOnly(const std::string& text, const std::string& context) {
  static const char* const kScript =
      "import json, sys\n"
      "for line in sys.stdin.read().split('\\n')[:-1]:\n"
      "    json.loads(line)\n";
  const ProcessResult parsed = runProcess(findProgram("python3"), {"-c", kScript}, text, ".");
  EXPECT_EQ(parsed.exitCode, 0) << context << "\n" << text << parsed.err;
  EXPECT_TRUE(text.empty() || text.back() == '\n') << context << "\n" << text;
}

struct MistypedCall {
  std::vector<std::string> args;
  int status;
  // The line that says what is wrong: after "nodix: error: " on standard
  // error for an option error (2), on standard output for a name (254).
  std::string line;
};

const MistypedCall kCalls[] = {
    {{"--conver", "mpas/consistent.pwf"}, 2,
     "no such option: --conver (did you mean --convert?)"},
    {{"-V"}, 2, "-V option requires an argument"},
    {{"-j", "0", "maps"}, 2,
     "option -j/--jobs: invalid number of files at once: '0' (1 or more)"},
    {{"-q"}, 2, "no name to convert and no command given"},
    {{"mpas/consistent.pwf"}, 254, "ERROR: mpas/consistent.pwf does not exists."},
    {{"-C", "mpas/consistent.pwf"}, 254, "ERROR: mpas/consistent.pwf does not exists."},
    {{"notes.txt"}, 254,
     "ERROR: notes.txt is not converted: the names converted end in \"pwf\" or \"graph\"."},
    {{"-C", "notes.txt"}, 254,
     "ERROR: notes.txt is not converted: the names converted end in \"pwf\" or \"graph\"."},
};

class MistypedCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(dir_ / "notes.txt", "shopping list\n");
    writeFile(dir_ / "maps" / "consistent.pwf", fixture::goodPwf());
  }
  TempDir dir_;
};

TEST_F(MistypedCallsTest, EachGetsItsLineAndStatusWithoutTheHelp) {
  const std::string help = runNodix({"--help"}, dir_.str()).out;
  ASSERT_NE(help.find("Options:"), std::string::npos);
  for (const MistypedCall& call : kCalls) {
    const std::string context = call.args.front() + " " + call.args.back();
    const ProcessResult result = runNodix(call.args, dir_.str());
    EXPECT_EQ(result.exitCode, call.status) << context;
    if (call.status == 2) {
      EXPECT_EQ(result.out, "") << context;
      EXPECT_EQ(result.err, "Usage: nodix [OPTION]... [OBJECT]...\n\nnodix: error: " +
                                call.line + "\n" + kTryHelp)
          << context;
    } else {
      EXPECT_EQ(result.out, kBanner + call.line + "\n") << context;
      EXPECT_EQ(result.err, "") << context;
    }
    EXPECT_EQ(result.out.find("Options:"), std::string::npos) << context;
    EXPECT_EQ(result.err.find("Options:"), std::string::npos) << context;
  }
  EXPECT_FALSE(fs::exists(dir_ / "maps" / "graph")) << "the misspelt name converted something";
}

TEST_F(MistypedCallsTest, WithJsonStandardOutputHoldsOnlyJson) {
  if (findProgram("python3").empty()) GTEST_SKIP() << "python3 is not installed";
  for (const MistypedCall& call : kCalls) {
    std::vector<std::string> args = {"--json"};
    args.insert(args.end(), call.args.begin(), call.args.end());
    const std::string context = call.args.front() + " " + call.args.back();
    const ProcessResult result = runNodix(args, dir_.str());
    EXPECT_EQ(result.exitCode, call.status) << context;
    expectJsonLinesOnly(result.out, context);
    if (call.status == 2) {
      EXPECT_EQ(result.out, "") << context;
      EXPECT_NE(result.err.find(call.line + "\n" + kTryHelp), std::string::npos) << context;
    } else {
      EXPECT_NE(result.out.find("\"outcome\":\""), std::string::npos) << context;
    }
  }
}

}  // namespace
