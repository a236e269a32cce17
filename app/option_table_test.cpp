/*
 * Checks command-line parsing end to end. Each case builds an argv, runs it through programParser
 * and parseCommandLine, and compares the resulting RunOptions, flattened to a name-to-text table,
 * against kDefaults plus the fields the case expects to change. Error cases capture standard error
 * to check the exact usage text and exit status 2, while --help ends with status 0 and no options.
 */
#include "app/option_table.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/console.h"
#include "app/jobs_option.h"
#include "core/format_pool.h"
#include "core/logger.h"
#include "core/platform.h"

namespace {

using Table = std::map<std::string, std::string>;

// Flags render as "1" or "0" so they compare as text with the entries of kDefaults.
const char* yesNo(bool value) { return value ? "1" : "0"; }

// The options as the destinations of the option table name them, so that
// each case below reads as the command line's effect; jobs is left out
// because its default depends on the machine.
Table fieldsOf(const RunOptions& options) {
  // The eleven flags are always present; commands and texts join only when set, so the first test
  // expects a run without arguments to yield exactly kDefaults.
  Table fields = {
      {"print_summ", yesNo(options.printSummary)},
      {"fix_camp_dirs", yesNo(options.conversion.fixCampDirections)},
      {"remove_useless", yesNo(options.conversion.removeUselessConnections)},
      {"enable_log", yesNo(options.enableLog)},
      {"enable_json", yesNo(options.conversion.writeJson)},
      {"enable_svg", yesNo(options.conversion.writeSvg)},
      {"enable_html", yesNo(options.conversion.writeHtml)},
      {"enable_gltf", yesNo(options.conversion.writeGltf)},
      {"force", yesNo(options.force)},
      {"quiet", yesNo(options.console == ConsoleMode::Quiet)},
      {"json", yesNo(options.console == ConsoleMode::Json)},
  };
  // Each command's optional is reached through a pointer so one loop can add its value under its
  // option-table name; an unset command adds no key at all.
  const std::pair<const char*, const std::optional<std::string>*> commands[] = {
      {"check_graph", &options.check},     {"info_graph", &options.info},
      {"svg_graph", &options.svg},         {"generate_credits", &options.credits},
      {"convert", &options.convert},       {"download_graph", &options.download},
      {"upload_graph", &options.upload},   {"html_graph", &options.html},
      {"upload_graph", &options.upload},   {"gltf_graph", &options.gltf},
  };
  for (const auto& [dest, value] : commands) {
    if (*value) {
      fields[dest] = **value;
    }
  }
  const std::pair<const char*, const std::string*> texts[] = {
      {"output_dir", &options.outputDir},
      {"download_host", &options.downloadHost},
      {"upload_host", &options.uploadHost},
  };
  for (const auto& [dest, value] : texts) {
    if (!value->empty()) {
      fields[dest] = *value;
    }
  }
  return fields;
}

// The table a run without arguments must produce: summary and both repairs on, every output and
// console mode off.
const Table kDefaults = {
    {"print_summ", "1"},     {"fix_camp_dirs", "1"},  {"remove_useless", "1"},
    {"enable_log", "0"},     {"enable_json", "0"},    {"enable_svg", "0"},
    {"enable_html", "0"},    {"force", "0"},          {"quiet", "0"},          {"json", "0"},
    {"enable_gltf", "0"},
};

class CommandLineTest : public ::testing::Test {
 protected:
  // Resets the shared logger to an empty name and disabled, so whatever a test did to it, the next
  // test starts from the same logger state.
  void TearDown() override {
    Logger::instance().initialize("", 0, nullptr);
    Logger::instance().setDisabled(true);
  }
  // Prepends a program path as argv[0] and null-terminates argv; the pointers point into args,
  // which lives until parseCommandLine returns, and argc leaves out the null, so {"-q"} gives argc
  // 2.
  static ParsedCommandLine parse(std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/nodix");
    std::vector<char*> argv;
    for (std::string& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    optparse::OptionParserExcept parser = programParser();
    return parseCommandLine(parser, static_cast<int>(args.size()), argv.data());
  }
};

}  // namespace

TEST_F(CommandLineTest, WithoutArgumentsOnlyTheDefaultsAreSet) {
  const ParsedCommandLine parsed = parse({});
  ASSERT_TRUE(parsed.options);
  EXPECT_EQ(fieldsOf(*parsed.options), kDefaults);
  EXPECT_TRUE(parsed.options->arguments.empty());
  // jobs is checked apart from the table, against whatever conversionJobs gives when no -j value
  // is set.
  EXPECT_EQ(parsed.options->jobs, conversionJobs(std::nullopt));
}

TEST(LogSetUp, NamesTheLogInTheStartDirectoryAndLeavesItOff) {
  setUpLog();
  char directory[FormatPool::kMaxText] = {};
  ASSERT_TRUE(platform::currentDirectory(directory, sizeof(directory)));
  EXPECT_EQ(Logger::instance().fileName(), std::string(directory) + "/nodix.txt");
  EXPECT_TRUE(Logger::instance().disabled());
  // Puts the logger back as the fixture's TearDown would, since this plain TEST has no fixture.
  Logger::instance().initialize("", 0, nullptr);
  Logger::instance().setDisabled(true);
}

TEST_F(CommandLineTest, FlagsAndCommandsLandInTheirFields) {
  // changed lists only the fields moved away from the defaults. Among the cases, a repeated option
  // keeps its last value (-V then --verify, -o then --output-dir), bundled short flags split
  // (-qf), and anything after -- stays positional.
  struct Case {
    std::vector<std::string> args;
    Table changed;
    std::vector<std::string> positional;
  } cases[] = {
      {{"--no-print-summary"}, {{"print_summ", "0"}}, {}},
      {{"--no-fix-nodes"}, {}, {}},
      {{"--no-fix-camp-dirs"}, {{"fix_camp_dirs", "0"}}, {}},
      {{"--no-optimize-paths"}, {{"remove_useless", "0"}}, {}},
      {{"--enable-log"}, {{"enable_log", "1"}}, {}},
      {{"--save-json"}, {{"enable_json", "1"}}, {}},
      {{"--save-svg"}, {{"enable_svg", "1"}}, {}},
      {{"--save-html"}, {{"enable_html", "1"}}, {}},
      {{"--save-gltf"}, {{"enable_gltf", "1"}}, {}},
      {{"-C", "maps", "stray.graph"}, {{"convert", "maps"}}, {"stray.graph"}},
      {{"-V", "first.graph", "--verify=second.graph"}, {{"check_graph", "second.graph"}}, {}},
      {{"--info", "a.graph"}, {{"info_graph", "a.graph"}}, {}},
      {{"-Ub.graph"}, {{"upload_graph", "b.graph"}}, {}},
      {{"--download", "c"}, {{"download_graph", "c"}}, {}},
      {{"-L", "dir", "--", "-x"}, {{"generate_credits", "dir"}}, {"-x"}},
      {{"--svg=d.graph"}, {{"svg_graph", "d.graph"}}, {}},
      {{"-H", "e.graph"}, {{"html_graph", "e.graph"}}, {}},
      {{"-G", "e.graph"}, {{"gltf_graph", "e.graph"}}, {}},
      {{"-V", "a.graph", "b.graph", "c.graph"},
       {{"check_graph", "a.graph"}},
       {"b.graph", "c.graph"}},
      {{"-qf"}, {{"quiet", "1"}, {"force", "1"}}, {}},
      // --json wins over -q: standard output must hold JSON lines alone.
      {{"-q", "--json"}, {{"json", "1"}}, {}},
      {{"-o", "out", "--output-dir=out2"}, {{"output_dir", "out2"}}, {}},
      {{"--download-host=127.0.0.1:8080", "--upload-host", "db.example"},
       {{"download_host", "127.0.0.1:8080"}, {"upload_host", "db.example"}},
       {}},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = parse(c.args);
    ASSERT_TRUE(parsed.options) << c.args.front();
    Table expected = c.changed;
    // map insert keeps existing keys, so the case's values win: for --no-print-summary, print_summ
    // stays "0" and the other ten come from kDefaults.
    expected.insert(kDefaults.begin(), kDefaults.end());
    EXPECT_EQ(fieldsOf(*parsed.options), expected) << c.args.front();
    EXPECT_EQ(parsed.options->arguments, c.positional) << c.args.front();
  }
}

TEST_F(CommandLineTest, JobsAreCountedAndCapped) {
  // A count above the cap is clamped, so 1000 becomes kMaxJobs rather than an error, while 0 is
  // refused.
  EXPECT_EQ(parse({"-j", "3"}).options->jobs, 3);
  EXPECT_EQ(parse({"--jobs=1000"}).options->jobs, kMaxJobs);
  ::testing::internal::CaptureStderr();
  const ParsedCommandLine refused = parse({"-j", "0"});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Usage: nodix [OPTION]... [OBJECT]...\n\n"
            "nodix: error: option -j/--jobs: invalid number of files at once: '0' (1 or more)\n"
            "Try 'nodix --help' for more information.\n");
  // A refused option yields no options and the parser's error status 2.
  EXPECT_FALSE(refused.options);
  EXPECT_EQ(refused.exitStatus, 2);
}

TEST_F(CommandLineTest, OptionErrorEndsTheRunWithTheParsersStatus) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const ParsedCommandLine parsed = parse({"--enable-log", "--bogus"});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Usage: nodix [OPTION]... [OBJECT]...\n\nnodix: error: no such option: --bogus\n"
            "Try 'nodix --help' for more information.\n");
  // Nothing reaches standard output on an option error; usage and message go to standard error
  // only.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exitStatus, 2);
}

TEST_F(CommandLineTest, BadHostIsAnOptionErrorAndHelpEndsWithZero) {
  ::testing::internal::CaptureStderr();
  // 'db.example/x' is refused as a host, the same way an unknown option is.
  const ParsedCommandLine bad = parse({"--upload-host=db.example/x"});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Usage: nodix [OPTION]... [OBJECT]...\n\n"
            "nodix: error: option --upload-host: invalid host: 'db.example/x'\n"
            "Try 'nodix --help' for more information.\n");
  EXPECT_FALSE(bad.options);
  EXPECT_EQ(bad.exitStatus, 2);

  ::testing::internal::CaptureStdout();
  // The help text goes to standard output, captured and dropped here; help yields no options
  // either, but with status 0.
  const ParsedCommandLine helped = parse({"--help"});
  ::testing::internal::GetCapturedStdout();
  EXPECT_FALSE(helped.options);
  EXPECT_EQ(helped.exitStatus, 0);
}
