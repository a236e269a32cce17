/*
 * Tests what the parser prints and how it ends: error lines, usage and version text, help layout
 * and wrapping, and the exit status. OptionParserExcept reports an end by throwing ParserExit with
 * a status, which parseCapturing catches while gtest captures stdout and stderr. The plain
 * OptionParser ends the process itself, so those cases run as death tests. Errors go to stderr
 * with status 2, and help and version go to stdout with status 0. Each case builds its own parser,
 * so no options or settings carry over.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "optparse/option_parser.h"

namespace optparse {
namespace {

using Texts = std::vector<std::string>;

// What one parse left behind: whether ParserExit was thrown, its status (-1 when nothing was
// thrown), and the captured standard output and error.
struct Outcome {
  bool threw = false;
  int status = -1;
  std::string out;
  std::string err;
};

// Both captures start before parsing and are read after the try block, so text printed before a
// throw is still collected and each capture is ended on either path.
Outcome parseCapturing(OptionParser& parser, const Texts& args) {
  Outcome outcome;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  try {
    parser.parse(args);
  } catch (const ParserExit& exit) {
    outcome.threw = true;
    outcome.status = exit.status();
  }
  outcome.out = testing::internal::GetCapturedStdout();
  outcome.err = testing::internal::GetCapturedStderr();
  return outcome;
}

// One option of each value type plus a store_true flag and a count flag. No version is set, so
// --version counts as unknown in the error table, and the fixed name "prog" keeps messages
// independent of argument 0.
OptionParserExcept makeParser() {
  OptionParserExcept parser;
  parser.setProgramName("prog");
  parser.addOption("-C", "--convert").metavar("OBJECT");
  parser.addOption("-n", "--number").type("int");
  parser.addOption("-f", "--fraction").type("float");
  parser.addOption("-z", "--complex").type("complex");
  parser.addOption("-m", "--mode").type("choice").choices({"fast", "slow"});
  parser.addOption("--enable-log").action("store_true");
  parser.addOption("-v").action("count");
  return parser;
}

struct ErrorCase {
  Texts args;
  std::string message;
};

TEST(ParserErrorTest, PrintsUsageMessageAndHelpPointerThenThrowsTwo) {
  // Unknown long names close to a known one get a suggestion; "--bogus" gets none. In "-vq" the
  // known -v is taken before q fails, and "-vC" leaves -C without an argument. An empty text after
  // --convert or "--convert=" counts as a missing argument, while an empty text after -n is
  // checked as an integer and fails that check.
  const ErrorCase cases[] = {
      {{"--bogus"}, "no such option: --bogus"},
      {{"--conv", "x"}, "no such option: --conv (did you mean --convert?)"},
      {{"--conver=x"}, "no such option: --conver (did you mean --convert?)"},
      {{"--numbr", "3"}, "no such option: --numbr (did you mean --number?)"},
      {{"--enable-lgo"}, "no such option: --enable-lgo (did you mean --enable-log?)"},
      {{"--bogus=1"}, "no such option: --bogus"},
      {{"--version"}, "no such option: --version"},
      {{"-q"}, "no such option: -q"},
      {{"-vq"}, "no such option: -q"},
      {{"-v-b"}, "no such option: --b"},
      {{"-C"}, "-C option requires an argument"},
      {{"-vC"}, "-C option requires an argument"},
      {{"--convert"}, "--convert option requires an argument"},
      {{"--convert="}, "--convert option requires an argument"},
      {{"--convert", ""}, "--convert option requires an argument"},
      {{"-n", "ten"}, "option -n: invalid integer value: 'ten'"},
      {{"--number", "ten"}, "option --number: invalid integer value: 'ten'"},
      {{"--number=2147483648"}, "option --number: invalid integer value: '2147483648'"},
      {{"-n", ""}, "option -n: invalid integer value: ''"},
      {{"-fx"}, "option -f: invalid floating-point value: 'x'"},
      {{"--complex", "(1,"}, "option --complex: invalid complex value: '(1,'"},
      {{"-mturbo"}, "option -m: invalid choice: 'turbo' (choose from 'fast', 'slow')"},
  };
  for (const ErrorCase& c : cases) {
    // A fresh parser per case, so counts and stored values from one case cannot affect the next.
    OptionParserExcept parser = makeParser();
    const Outcome outcome = parseCapturing(parser, c.args);
    const std::string context = c.args.front();
    EXPECT_TRUE(outcome.threw) << context;
    EXPECT_EQ(outcome.status, 2) << context;
    EXPECT_EQ(outcome.out, "") << context;
    // Every error produces the same four lines on stderr: the usage, a blank line, the message
    // after "prog: error:", and a pointer to --help. Nothing goes to stdout.
    EXPECT_EQ(outcome.err, "Usage: prog [options]\n\nprog: error: " + c.message +
                               "\nTry 'prog --help' for more information.\n")
        << context;
  }
}

// Without setProgramName the name comes from argument 0, cut after its last backslash, and the
// stored usage's own "usage: " label is replaced by "Usage: ".
TEST(ParserErrorTest, UsageLineUsesTheStoredUsageAndProgramName) {
  OptionParserExcept parser;
  parser.setUsage("usage: %prog [OPTION]... [OBJECT]...");
  char* argv[] = {const_cast<char*>("C:\\tools\\nodix.exe"), const_cast<char*>("--frobnicate"),
                  nullptr};
  testing::internal::CaptureStderr();
  EXPECT_THROW(parser.parse(2, argv), ParserExit);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Usage: nodix.exe [OPTION]... [OBJECT]...\n"
            "\n"
            "nodix.exe: error: no such option: --frobnicate\n"
            "Try 'nodix.exe --help' for more information.\n");
}

// Only a label of exactly "usage: " at the very start, in any letter case, is removed. Without the
// space, with other text in front, or without the colon, the usage stays as set.
TEST(ParserUsageTest, UsageLabelIsDroppedWhateverItsCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"usage: %prog [FILE]", "%prog [FILE]"},
      {"USAGE: %prog", "%prog"},
      {"Usage: ", ""},
      {"Usage:%prog", "Usage:%prog"},
      {"my usage: x", "my usage: x"},
      {"usage", "usage"},
  };
  for (const auto& c : cases) {
    OptionParser parser;
    parser.setUsage(c.first);
    EXPECT_EQ(parser.usage(), c.second) << c.first;
  }
}

// With no name set the marker is replaced by an empty name, leaving two spaces after "Usage:". The
// name "x%prog" is inserted as is and not expanded again, in the usage and the version alike.
TEST(ParserUsageTest, ProgramNameReplacesEveryMarker) {
  OptionParser parser;
  EXPECT_EQ(parser.formatUsage(), "Usage:  [options]\n");
  parser.setUsage("%prog or %prog");
  parser.setVersion("%prog 2.1%prog");
  parser.setProgramName("x%prog");
  EXPECT_EQ(parser.formatUsage(), "Usage: x%prog or x%prog\n");
  EXPECT_EQ(parser.formatVersion(), "x%prog 2.1x%prog");
}

TEST(ParserOutputTest, VersionGoesToStdoutAndThrowsZero) {
  OptionParserExcept parser = makeParser();
  parser.setVersion("Orvo %prog 2.1");
  // Parsing stops at --version, so the later --bogus produces no error; the version text gets a
  // newline on output.
  const Outcome outcome = parseCapturing(parser, {"--version", "--bogus"});
  EXPECT_TRUE(outcome.threw);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "Orvo prog 2.1\n");
  EXPECT_EQ(outcome.err, "");
}

TEST(ParserOutputTest, HelpGoesToStdoutAndThrowsZero) {
  // In "-vh" the count flag is taken first, and then -h prints the same text that formatHelp
  // returns.
  for (const Texts& args : {Texts{"-h"}, Texts{"--help", "--bogus"}, Texts{"-vh"}}) {
    OptionParserExcept parser = makeParser();
    const Outcome outcome = parseCapturing(parser, args);
    EXPECT_TRUE(outcome.threw) << args.front();
    EXPECT_EQ(outcome.status, 0) << args.front();
    EXPECT_EQ(outcome.out, parser.formatHelp()) << args.front();
    EXPECT_EQ(outcome.err, "") << args.front();
  }
}

TEST(ParserOutputTest, PrintHelpWritesTheHelpTextAlone) {
  OptionParser parser;
  parser.setProgramName("prog");
  testing::internal::CaptureStdout();
  // Before any parse no -h row is listed, while the layout tests, which parse first, show one. The
  // "Options:" heading appears even with no rows.
  parser.printHelp();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Usage: prog [options]\n\nOptions:\n");
}

// The program's whole help is compared in the end-to-end tests; this table
// of its own holds one option of each shape the layout treats differently.
TEST(HelpLayoutTest, OptionTableWithDescriptionAndEpilog) {
  // The program name comes from "/opt/tool" during parse. Rows whose names reach past the help
  // column, such as the 27-character "-C OBJECT, --convert=OBJECT" after the two-space indent, put
  // their help on the next line at column 24. "--no-optimize-paths" ends at column 21 and keeps
  // its help on the same line. Setting a version adds the --version row after the help row.
  OptionParserExcept parser;
  parser.setVersion("Tool 1.0");
  parser.setDescription("Mandatory arguments to long options are mandatory for short options too.");
  parser.setEpilog(
      "Email bug reports, questions, discussions to <bugs@example.org>\n"
      "and/or open issues at https://example.org/issues.");
  parser.setUsage("usage: %prog [OPTION]... [OBJECT]...");
  parser.addOption("-C", "--convert").dest("convert").metavar("OBJECT").help(
      "converts one object to the other format");
  parser.addOption("-I", "--info").dest("info").metavar("GRAPH").help(
      "checks if the file is valid, and returns json basic information");
  parser.addOption("-L", "--generate-credits").dest("credits").metavar("DIR").help(
      "generate credits.txt");
  parser.addOption("--no-print-summary").action("store_false").dest("summary").help(
      "print summary after the operation");
  parser.addOption("--no-optimize-paths").action("store_false").dest("optimize").help(
      "do not try to remove useless connections");
  parser.addOption("--save-json").action("store_true").dest("json").help(
      "additionally save as json");
  char* argv[] = {const_cast<char*>("/opt/tool"), nullptr};
  parser.parse(1, argv);

  EXPECT_EQ(parser.formatHelp(),
            "Usage: tool [OPTION]... [OBJECT]...\n"
            "\n"
            "Mandatory arguments to long options are mandatory for short options too.\n"
            "\n"
            "Options:\n"
            "  -h, --help            show this help message and exit\n"
            "  --version             show program's version number and exit\n"
            "  -C OBJECT, --convert=OBJECT\n"
            "                        converts one object to the other format\n"
            "  -I GRAPH, --info=GRAPH\n"
            "                        checks if the file is valid, and returns json basic "
            "information\n"
            "  -L DIR, --generate-credits=DIR\n"
            "                        generate credits.txt\n"
            "  --no-print-summary    print summary after the operation\n"
            "  --no-optimize-paths   do not try to remove useless connections\n"
            "  --save-json           additionally save as json\n"
            "\n"
            "Email bug reports, questions, discussions to <bugs@example.org>\n"
            "and/or open issues at https://example.org/issues.\n");
}

TEST(HelpLayoutTest, DescriptionAndEpilogWrapAtEighty) {
  // Ten nine-letter words: the ninth would end in column 89.
  std::string words;
  for (char c = 'a'; c < 'a' + 10; ++c) {
    // Each word is nine letters, so eight words and their seven blanks fill 79 columns.
    words += (c == 'a' ? "" : " ") + std::string(9, c);
  }
  OptionParserExcept parser;
  parser.setProgramName("prog");
  parser.setDescription(words);
  // The epilog's trailing newline yields one more empty line at the end of the help, which the
  // first layout test, whose epilog lacks it, does not have.
  parser.setEpilog(words + "\n");
  parser.parse(Texts{});
  const std::string wrapped =
      "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff ggggggggg hhhhhhhhh\n"
      "iiiiiiiii jjjjjjjjj\n";
  EXPECT_EQ(parser.formatHelp(),
            "Usage: prog [options]\n\n" + wrapped + "\nOptions:\n" +
                "  -h, --help            show this help message and exit\n\n" + wrapped + "\n");
}

TEST(HelpLayoutTest, WithoutDescriptionOrEpilog) {
  OptionParserExcept parser;
  parser.setProgramName("prog");
  parser.addOption("-x").help("an x");
  parser.parse(Texts{});
  EXPECT_EQ(parser.formatHelp(),
            "Usage: prog [options]\n"
            "\n"
            "Options:\n"
            "  -h, --help            show this help message and exit\n"
            "  -x STRING             an x\n");
  // With indent 0 the help column stays at 24: "-h, --help" is followed by 14 blanks here and by
  // 12 after the two-space indent above. With no metavar, -x shows STRING.
  EXPECT_EQ(parser.formatOptionHelp(0),
            "-h, --help              show this help message and exit\n"
            "-x STRING               an x\n");
}

// The plain parser ends the process itself.
TEST(PlainParserDeathTest, ErrorsExitWithTwo) {
  // The pattern is matched against what the child process wrote to stderr.
  EXPECT_EXIT(
      {
        OptionParser parser;
        parser.setProgramName("prog");
        parser.parse(Texts{"--bogus"});
      },
      testing::ExitedWithCode(2), "prog: error: no such option: --bogus");
}

// The lines after parse would write text or exit with 3, so an exit status of 0 shows that parse
// itself ended the process.
TEST(PlainParserDeathTest, HelpAndVersionExitWithZero) {
  EXPECT_EXIT(
      {
        OptionParser parser;
        parser.parse(Texts{"--help"});
        std::fputs("not reached", stderr);
        std::_Exit(3);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        OptionParser parser;
        parser.setVersion("1.0");
        parser.parse(Texts{"--version"});
        std::_Exit(3);
      },
      testing::ExitedWithCode(0), "");
}

// A subclass whose exit() returns must still not let parsing go on.
class ReturningParser : public OptionParser {
 public:
  // exit is replaced by one that returns, so the test below can see whether parsing goes on after
  // it.
  void exit(int) override {}
};

// EXPECT_DEATH fails if the block exits with 0, so reaching _Exit(0) after parse, or handling -a,
// would fail the test. The message must reach stderr before the process dies.
TEST(PlainParserDeathTest, ErrorDoesNotContinueWhenExitReturns) {
  EXPECT_DEATH(
      {
        ReturningParser parser;
        parser.addOption("-a").action("store_true");
        parser.parse(Texts{"--bogus", "-a"});
        std::fputs("parsing went on", stderr);
        std::_Exit(0);
      },
      "no such option: --bogus");
}

class RecordingErrorParser : public OptionParserExcept {
 public:
  // error throws the message itself, so neither usage lines nor ParserExit are produced and the
  // catch below receives the bare text.
  void error(const std::string& message) override { throw message; }
};

TEST(ParserErrorTest, ErrorCanBeOverridden) {
  RecordingErrorParser parser;
  parser.addOption("-C");
  try {
    parser.parse(Texts{"-C"});
    FAIL() << "no error";
  } catch (const std::string& message) {
    EXPECT_EQ(message, "-C option requires an argument");
  }
}

}  // namespace
}  // namespace optparse
