// The program as scripts and batch runs use it: exit statuses, several names
// per command, names without a command, --json lines, quiet runs, the output
// directory and the question before an existing output is replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/console_texts.h"
#include "tests/support/process.h"
#include "tests/support/system_reason.h"
#include "tests/support/temp_dir.h"
#include "tests/support/sample_inputs.h"
#include "tests/support/waypoint_files.h"

namespace fs = std::filesystem;

namespace {

using fixture::goodGraph;
using fixture::goodPwf;
using fixture::repairablePwf;

// Interpreter run by parsedJsonLines and runOnTerminal. Every test that reaches either one needs a
// python3 at exactly this path.
const std::string kPython = "/usr/bin/python3";

// More nodes than a PWF file holds.
std::string hugeGraph() { return fixture::graphFileBytes(fixture::ring(1100, 20000.0f), "x"); }

// The sample map too damaged to repair.
std::string brokenPwf() {
  // The path is built from the source directory, not the working directory, so the sample is found
  // whichever TempDir a test runs in.
  return readFile(fs::path(NODIX_SOURCE_DIR) / "examples" / "broken.pwf");
}

// Every line of the text read by Python's json module and written back with
// sorted keys, so that a test compares parsed values, not the program's own
// spelling of them. A line that is not JSON fails the parse and the test.
std::vector<std::string> parsedJsonLines(const std::string& text) {
  // The script splits standard input on '\n' and drops the piece after the last newline. The text
  // must therefore end in a newline, or its last line is never parsed. An empty line in the middle
  // fails json.loads and gives a nonzero exit. sort_keys and the compact separators produce the
  // same spelling that fileJson and summaryJson build by hand, so equal values compare as equal
  // strings.
  static const char* const kScript =
      "import json, sys\n"
      "for line in sys.stdin.read().split('\\n')[:-1]:\n"
      "    print(json.dumps(json.loads(line), sort_keys=True, separators=(',', ':')))\n";
  // The text under test is the interpreter's standard input. On a parse failure the expectation
  // shows the raw text, and whatever lines were printed before the failure are still returned.
  ProcessResult parsed = runProcess(kPython, {"-c", kScript}, text, ".");
  EXPECT_EQ(parsed.exitCode, 0) << parsed.err << text;
  std::vector<std::string> lines;
  // Each printed line becomes one entry; the trailing newline of the last line adds no empty
  // entry.
  std::istringstream in(parsed.out);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The JSON line of one file, keys in sorted order as parsedJsonLines gives them.
std::string fileJson(const std::string& input, const std::string& output, const char* outcome,
                     int nodesRead, int nodesSaved, int linksRemoved, int nodesDeleted,
                     const std::string& reason = "") {
  // Keys are written in alphabetical order with no spaces, as json.dumps with sort_keys writes
  // them. input, output and reason go in without escaping, so a caller passes text that is already
  // JSON-escaped, as the quote-and-backslash name shows.
  std::ostringstream line;
  line << "{\"input\":\"" << input << "\",\"linksRemoved\":" << linksRemoved
       << ",\"nodesDeleted\":" << nodesDeleted << ",\"nodesRead\":" << nodesRead
       << ",\"nodesSaved\":" << nodesSaved << ",\"outcome\":\"" << outcome << "\",\"output\":\""
       << output << "\",\"reason\":\"" << reason << "\"}";
  return line.str();
}

// Parameters come in a different order from the keys in the line. summaryJson(4, 3, 2, 1, 1, 2, 1,
// 1, 0, 4) gives processed 4, opened 3, bad 2, good 1, fixed 1, saved 2, formatErrors 1, unsaved
// 1, unsavedGood 0 and failed 4. "exceptions" is always 0.
std::string summaryJson(int processed, int opened, int bad, int good, int fixed, int saved,
                        int formatErrors, int unsaved, int unsavedGood, int failed) {
  std::ostringstream line;
  // "failed" sorts last, so it is directly followed by the closing "}}". The outcome test searches
  // for that pattern.
  line << "{\"summary\":{\"bad\":" << bad << ",\"exceptions\":0,\"failed\":" << failed
       << ",\"fixed\":" << fixed
       << ",\"formatErrors\":" << formatErrors << ",\"good\":" << good
       << ",\"opened\":" << opened << ",\"processed\":" << processed << ",\"saved\":" << saved
       << ",\"unsaved\":" << unsaved << ",\"unsavedGood\":" << unsavedGood << "}}";
  return line.str();
}

using Files = std::vector<std::pair<std::string, std::string>>;

// Writes every (name, bytes) under the directory, making the directories
// the names run through.
void writeFiles(const TempDir& dir, const Files& files) {
  // A name such as "x.graph/keep" creates a directory x.graph holding an empty file. The cases use
  // this to put a directory where an output file would go. For a top-level name the parent is the
  // TempDir itself, which already exists.
  for (const auto& [name, bytes] : files) {
    fs::create_directories((dir / name).parent_path());
    writeFile(dir / name, bytes);
  }
}

// Each test gets a fresh TempDir. run() uses it as the working directory, so names in arguments
// are relative to it.
class BatchTest : public ::testing::Test {
 protected:
  // input becomes the program's standard input; by default it is empty, which is not a terminal.
  ProcessResult run(const std::vector<std::string>& args, const std::string& input = "") {
    return runNodix(args, dir.str(), input);
  }
  void write(const std::string& name, const std::string& bytes) {
    fs::create_directories((dir / name).parent_path());
    writeFile(dir / name, bytes);
  }
  // The text --help prints. Tests check that bare names never fall back to showing it.
  std::string helpText() { return run({"--help"}).out; }

  TempDir dir;
};

// Statuses seen here: 0 when everything asked for succeeded, 254 when any name failed, and 2 for
// an unknown option. help, version and an empty command line all count as success.
TEST_F(BatchTest, ExitStatusTellsWhetherEverythingAskedForSucceeded) {
  struct Case {
    const char* what;
    Files files;
    std::vector<std::string> args;
    int status;
  };
  const std::vector<Case> cases = {
      {"a good PWF file", {{"x.pwf", goodPwf()}}, {"-C", "x.pwf"}, 0},
      {"a repaired PWF file", {{"x.pwf", repairablePwf()}}, {"-C", "x.pwf"}, 0},
      {"a graph converted back", {{"x.graph", goodGraph()}}, {"-C", "x.graph"}, 0},
      {"a clean directory",
       {{"d/a.pwf", goodPwf()}, {"d/b.pwf", repairablePwf()}, {"d/c.graph", goodGraph()}},
       {"-C", "d"},
       0},
      {"a directory with one failure",
       {{"d/a.pwf", goodPwf()}, {"d/b.pwf", "junk"}, {"d/c.graph", goodGraph()}},
       {"-C", "d"},
       254},
      {"not a PWF file", {{"x.pwf", "junk"}}, {"-C", "x.pwf"}, 254},
      {"broken beyond repair", {{"x.pwf", brokenPwf()}}, {"-C", "x.pwf"}, 254},
      // A directory where the graph file belongs: nothing can be saved.
      {"a graph that is not saved", {{"x.pwf", goodPwf()}, {"x.graph/keep", ""}},
       {"-C", "x.pwf"}, 254},
      {"a graph that does not load", {{"x.graph", "junk"}}, {"-C", "x.graph"}, 254},
      {"too many nodes for a PWF file", {{"x.graph", hugeGraph()}}, {"-C", "x.graph"}, 254},
      {"a PWF file that is not written", {{"x.graph", goodGraph()}, {"x.pwf/keep", ""}},
       {"-C", "x.graph"}, 254},
      {"a missing name", {}, {"-C", "missing.pwf"}, 254},
      {"an option error", {}, {"--bogus"}, 2},
      {"help", {}, {"--help"}, 0},
      {"version", {}, {"--version"}, 0},
      {"no command", {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own TempDir rather than the fixture's dir, so files written for one case
    // cannot change another case's result.
    TempDir caseDir;
    writeFiles(caseDir, c.files);
    EXPECT_EQ(runNodix(c.args, caseDir.str()).exitCode, c.status);
  }
}

// Every outcome of a conversion run, each beside a good PWF file so that the
// summary is printed: its "Failed" line, the JSON summary's count and the
// exit status tell one story.
TEST_F(BatchTest, TheSummarysFailedCountMatchesTheExitStatusForEveryOutcome) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    // These are appended after the console option, -C and good.pwf. good.pwf always succeeds, so a
    // case with no files still prints a summary with Failed 0.
    std::vector<std::string> args;  // after the options and good.pwf
    int failed;
  };
  const std::vector<Case> cases = {
      {"saved", {}, {}, 0},
      {"repaired and saved", {{"x.pwf", repairablePwf()}}, {"x.pwf"}, 0},
      {"a graph converted back", {{"x.graph", goodGraph()}}, {"x.graph"}, 0},
      {"not a PWF file", {{"x.pwf", "junk"}}, {"x.pwf"}, 1},
      {"broken beyond repair", {{"x.pwf", brokenPwf()}}, {"x.pwf"}, 1},
      {"a graph that is not saved", {{"x.pwf", goodPwf()}, {"x.graph/keep", ""}}, {"x.pwf"}, 1},
      {"a graph that does not load", {{"x.graph", "junk"}}, {"x.graph"}, 1},
      {"too many nodes for a PWF file", {{"x.graph", hugeGraph()}}, {"x.graph"}, 1},
      {"a PWF file that is not written", {{"x.graph", goodGraph()}, {"x.pwf/keep", ""}},
       {"x.graph"}, 1},
      {"a missing name", {}, {"missing.pwf"}, 1},
      {"a name that is not converted", {{"notes.txt", "text"}}, {"notes.txt"}, 1},
      {"a second input for one output", {{"d/good.pwf", goodPwf()}}, {"-o", ".", "d/good.pwf"},
       1},
      {"a directory pass in each direction",
       {{"d/a.pwf", "junk"}, {"d/b.graph", "junk"}, {"d/c.graph", goodGraph()}},
       {"d"},
       2},
      {"a companion that cannot be written",
       {{"x.pwf", goodPwf()}, {"x.graph.json/keep", ""}},
       {"--save-json", "x.pwf"},
       1},
      {"a picture that cannot be written",
       {{"x.pwf", goodPwf()}, {"x.graph.svg/keep", ""}},
       {"--save-svg", "x.pwf"},
       1},
  };
  for (const Case& c : cases) {
    // Every case runs twice, once printing text and once printing JSON. The same failure count
    // must appear in both forms.
    for (const char* console : {"--enable-log", "--json"}) {
      SCOPED_TRACE(std::string(c.what) + " " + console);
      TempDir caseDir;
      writeFile(caseDir / "good.pwf", goodPwf());
      for (const auto& [name, bytes] : c.files) {
        fs::create_directories((caseDir / name).parent_path());
        writeFile(caseDir / name, bytes);
      }
      std::vector<std::string> args = {console, "-C", "good.pwf"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      ProcessResult result = runNodix(args, caseDir.str());
      // 254 exactly when at least one name failed, whatever the count.
      EXPECT_EQ(result.exitCode, c.failed > 0 ? 254 : 0) << result.out;
      const std::string count = std::to_string(c.failed);
      // For example, failed 2 looks for "\"failed\":2}}" under --json and for the line "Failed: 2"
      // otherwise.
      const std::string shown = std::string(console) == "--json" ? "\"failed\":" + count + "}}"
                                                                  : "\nFailed: " + count + "\n";
      EXPECT_NE(result.out.find(shown), std::string::npos) << result.out;
    }
  }
}

TEST_F(BatchTest, ConvertTakesSeveralNamesWithOneSummaryAtTheEnd) {
  write("a.pwf", goodPwf());
  write("d/c.pwf", goodPwf());
  write("b.graph", goodGraph());
  // A file, a directory and a graph: each gets its own Starting/Ending section, in argument order,
  // and one summary closes the run.
  ProcessResult result = run({"-C", "a.pwf", "d", "b.graph"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out,
            kBanner + "--> Starting PWF Conversion\n\n" + goodLines("a.graph") +
                "\n<-- Ending PWF Conversion\n" + "--> Starting Mass Conversion\n\n" +
                goodLines("c.graph") + "\n\n\n<-- Ending Mass Conversion\n" +
                "--> Starting GRAPH Conversion\n\nb.graph: saved as b.pwf.\n"
                "\n<-- Ending GRAPH Conversion\n" +
                summary(2, 2, 0, 2, 0, 2, 0, 0, 0));
  EXPECT_TRUE(fs::is_regular_file(dir / "a.graph"));
  // A directory's PWF results go into a graph subdirectory inside it. Single files are written
  // beside their input.
  EXPECT_TRUE(fs::is_regular_file(dir / "d/graph/c.graph"));
  EXPECT_TRUE(fs::is_regular_file(dir / "b.pwf"));
}

TEST_F(BatchTest, ConvertGoesOnAfterAFailedNameAndFailsTheRun) {
  write("readme.txt", "text");
  write("x.pwf", goodPwf());
  // The missing name and the .txt name are reported before any section starts, and x.pwf still
  // converts after them. One failed name is enough for 254.
  ProcessResult result = run({"-C", "missing.pwf", "readme.txt", "x.pwf", "--no-print-summary"});
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(result.out, kBanner + "ERROR: missing.pwf does not exists.\n" +
                            "ERROR: readme.txt is not converted: the names converted end in "
                            "\"pwf\" or \"graph\".\n" +
                            "--> Starting PWF Conversion\n\n" + goodLines("x.graph") +
                            "\n<-- Ending PWF Conversion\n");

  // Only files the command does not take: each is a failure of its own.
  write("notes.txt", "text");
  // With no convertible name at all, no section header is printed, only the banner and one error
  // per name.
  result = run({"-C", "readme.txt", "notes.txt"});
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(result.out, kBanner +
                            "ERROR: readme.txt is not converted: the names converted end in "
                            "\"pwf\" or \"graph\".\n"
                            "ERROR: notes.txt is not converted: the names converted end in "
                            "\"pwf\" or \"graph\".\n");
}

TEST_F(BatchTest, CheckAndInfoPrintOneLinePerName) {
  write("a.graph", goodGraph());
  // -V prints one JSON line per name, in order, and repeats a line for a repeated name. Any
  // invalid name makes the status 254.
  ProcessResult check = run({"-V", "a.graph", "missing.graph", "a.graph"});
  EXPECT_EQ(check.exitCode, 254);
  EXPECT_EQ(check.out,
            "{\"file\":\"a.graph\",\"valid\":true}\n{\"file\":\"missing.graph\",\"valid\":false,"
            "\"reason\":\"unable to open ./missing.graph: " + systemReason(ENOENT) + "\"}\n"
            "{\"file\":\"a.graph\",\"valid\":true}\n");

  // -I also prints one line per name; both valid, so status 0.
  ProcessResult info = run({"-I", "a.graph", "a.graph"});
  EXPECT_EQ(info.exitCode, 0);
  const std::string line =
      "{\"file\":\"a.graph\",\"valid\":true,\"author\":\"Mapper Joe\",\"length\":6,"
      "\"version\":1}\n";
  EXPECT_EQ(info.out, line + line);
}

TEST_F(BatchTest, PictureCommandDrawsEveryName) {
  write("a.graph", goodGraph());
  write("b.graph", goodGraph());
  // Each readable graph gets a picture named by appending ".svg" to its name. The missing name's
  // error does not stop b.graph from being drawn.
  ProcessResult result = run({"-S", "a.graph", "missing.graph", "b.graph"});
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_TRUE(fs::is_regular_file(dir / "a.graph.svg"));
  EXPECT_TRUE(fs::is_regular_file(dir / "b.graph.svg"));
  EXPECT_NE(result.out.find("ERROR: unable to draw missing.graph"), std::string::npos)
      << result.out;
}

TEST_F(BatchTest, CreditsOfSeveralDirectoriesGoIntoOneFile) {
  write("d1/m1.graph", goodGraph());
  write("d2/m2.graph", goodGraph());
  // Graphs from both directories are credited together in one CREDITS.md in the working directory.
  ProcessResult result = run({"-L", "d1", "d2"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(readFile(dir / "CREDITS.md"),
            "# Credits for the waypoints\n## Mapper Joe (contributed 2)\nm1, m2\n");

  // A directory that cannot be read leaves the older file alone.
  result = run({"-L", "d1", "missing"});
  // A run that fails because one directory is missing leaves the existing CREDITS.md byte for byte
  // as it was.
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(readFile(dir / "CREDITS.md"),
            "# Credits for the waypoints\n## Mapper Joe (contributed 2)\nm1, m2\n");
}

TEST_F(BatchTest, NamesWithoutACommandAreConvertedAsByConvert) {
  write("x.pwf", goodPwf());
  write("d/b.graph", goodGraph());
  write("readme.txt", "text");
  // Bare names are handled as -C would handle them, including sections per name and directories.
  ProcessResult result = run({"x.pwf", "d", "--no-print-summary"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, kBanner + "--> Starting PWF Conversion\n\n" + goodLines("x.graph") +
                            "\n<-- Ending PWF Conversion\n--> Starting Mass Conversion\n\n"
                            "b.graph: saved as b.pwf.\n\n\n\n<-- Ending Mass Conversion\n");

  // Failures and all: every name gets exactly what -C gives it.
  for (const std::vector<std::string>& names :
       {std::vector<std::string>{"x.pwf", "readme.txt"}, {"missing.pwf"}, {"x.pwf", "missing"}}) {
    SCOPED_TRACE(names.back());
    // x.graph is removed before each of the two runs, so the bare run and the -C run start from
    // the same files.
    fs::remove(dir / "x.graph");
    result = run(names);
    std::vector<std::string> withConvert = {"-C"};
    withConvert.insert(withConvert.end(), names.begin(), names.end());
    fs::remove(dir / "x.graph");
    const ProcessResult convert = run(withConvert);
    EXPECT_EQ(result.exitCode, 254);
    EXPECT_EQ(convert.exitCode, 254);
    // Standard output must match byte for byte, errors included, and must not contain the help
    // text.
    EXPECT_EQ(result.out, convert.out);
    EXPECT_EQ(result.out.find(helpText()), std::string::npos);
  }
}

TEST_F(BatchTest, JsonGivesOneParseableLinePerFileThenTheSummary) {
  write("d/good.pwf", goodPwf());
  write("d/fixed.pwf", repairablePwf());
  write("d/junk.pwf", "junk");
  write("d/q\"uote\\.pwf", brokenPwf());
  write("d/back.graph", goodGraph());
  write("d/huge.graph", hugeGraph());
  // Expected lines: six files under d, then the missing name, then the summary. The name with a
  // quote and a backslash checks that the program escapes both.
  ProcessResult result = run({"--json", "-C", "d", "missing"});
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(result.err, "");
  std::vector<std::string> lines = parsedJsonLines(result.out);
  // ASSERT stops the test here, because the index checks below would read past the vector if fewer
  // lines came back.
  ASSERT_EQ(lines.size(), 8u) << result.out;
  // The walk's order is the file system's: compare each file's line by name.
  std::vector<std::string> expected = {
      fileJson("d/good.pwf", "d/graph/good.graph", "saved", 6, 6, 0, 0),
      fileJson("d/fixed.pwf", "d/graph/fixed.graph", "repaired_saved", 6, 6, 0, 0),
      fileJson("d/junk.pwf", "d/graph/junk.graph", "not_a_pwf", 0, 0, 0, 0, "no PWF header"),
      fileJson("d/q\\\"uote\\\\.pwf", "d/graph/q\\\"uote\\\\.graph", "repair_failed", 150, 0, 0,
               21, "the repair ran out of check passes"),
      fileJson("d/back.graph", "d/pwf/back.pwf", "pwf_saved", 6, 6, 0, 0),
      fileJson("d/huge.graph", "d/pwf/huge.pwf", "too_many_nodes", 1100, 0, 0, 0,
               "1100 nodes; a PWF file holds 1024 at most"),
      fileJson("missing", "", "missing", 0, 0, 0, 0, "no such file or directory"),
  };
  // Within one pass the order is the file system's, so each expected file line is only looked for
  // somewhere in the output.
  for (const std::string& line : expected) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n"
                                                                         << result.out;
  }
  // The PWF pass comes first, the graph pass next, then the missing name;
  // the summary is last.
  for (size_t i = 0; i < 6; ++i) {
    // The first four lines are the PWF pass, with outputs under d/graph/; the next two are the
    // graph pass, with outputs under d/pwf/.
    const char* written = i < 4 ? "\"output\":\"d/graph/" : "\"output\":\"d/pwf/";
    EXPECT_NE(lines[i].find(written), std::string::npos) << lines[i];
  }
  // The missing name is reported after both directory passes, at index 6, just before the summary.
  EXPECT_EQ(lines[6], expected[6]);
  // Two PWF files not saved, the graph of too many nodes, the missing name.
  EXPECT_EQ(lines[7], summaryJson(4, 3, 2, 1, 1, 2, 1, 1, 0, 4));
}

TEST_F(BatchTest, JsonCreditsNameEveryCandidateAndTheFile) {
  write("d/a.graph", goodGraph());
  write("d/junk.graph", "junk");
  // A candidate that does not load is reported but is not a failure of -L, so the status stays 0.
  ProcessResult result = run({"--json", "-L", "d"});
  EXPECT_EQ(result.exitCode, 0);
  std::vector<std::string> lines = parsedJsonLines(result.out);
  ASSERT_EQ(lines.size(), 3u) << result.out;
  // Only the two candidate lines are sorted, because their order follows the walk; the
  // written-file line stays last. With sorted keys, "{\"author\"" sorts before "{\"input\"".
  std::sort(lines.begin(), lines.begin() + 2);
  EXPECT_EQ(lines[0],
            "{\"author\":\"Mapper Joe\",\"input\":\"d/a.graph\",\"outcome\":\"credited\"}");
  EXPECT_EQ(
      lines[1].rfind("{\"input\":\"d/junk.graph\",\"outcome\":\"not_loaded\",\"reason\":\"", 0), 0u)
      << lines[1];
  EXPECT_EQ(lines[2], "{\"outcome\":\"written\",\"output\":\"CREDITS.md\",\"reason\":\"\"}");
}

TEST_F(BatchTest, QuietPrintsNothingButOneLinePerFailureOnStandardError) {
  struct Case {
    const char* what;
    Files files;
    std::string err;
    int status;
  };
  const std::vector<Case> cases = {
      {"a clean directory",
       {{"d/a.pwf", goodPwf()}, {"d/b.pwf", repairablePwf()}, {"d/c.graph", goodGraph()}},
       "",
       0},
      {"one broken file",
       {{"d/a.pwf", goodPwf()}, {"d/junk.pwf", "junk"}, {"d/c.graph", goodGraph()}},
       "junk.graph: Bad magic. Skipping. (junk.pwf: no PWF header)\n",
       254},
      // Its console line ends in an empty line; the quiet line does not.
      {"a graph too big for a PWF file",
       {{"d/a.pwf", goodPwf()}, {"d/big.graph", hugeGraph()}},
       "big.graph: Cant convert. Nodes count = 1100 (1024 max).\n",
       254},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir caseDir;
    writeFiles(caseDir, c.files);
    // -q empties standard output and writes one line per failure to standard error. The exit
    // status is the same as without -q.
    const ProcessResult result = runNodix({"-q", "-C", "d"}, caseDir.str());
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exitCode, c.status);
  }
}

TEST_F(BatchTest, QuietRunLogsAsUsual) {
  write("d/good.pwf", goodPwf());
  write("d/junk.pwf", "junk");
  write("d/back.graph", goodGraph());
  // A quiet run with logging still writes its failures to standard error, and the log file gets
  // the same entries as a normal run.
  ProcessResult quiet = run({"-q", "--enable-log", "-C", "d", "missing.pwf"});
  EXPECT_EQ(quiet.exitCode, 254);
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err, "junk.graph: Bad magic. Skipping. (junk.pwf: no PWF header)\n"
                       "ERROR: missing.pwf does not exists.\n");
  const std::string quietLog = readFile(dir / "nodix.txt");

  // The log of a quiet run holds what a normal run logs.
  fs::remove(dir / "nodix.txt");
  run({"--enable-log", "-C", "d", "missing.pwf"});
  const std::string log = readFile(dir / "nodix.txt");
  auto withoutTimes = [](std::string text) {
    std::istringstream in(text);
    std::string bodies;
    for (std::string line; std::getline(in, line);) {
      // The first 20 characters of each log line are dropped so that differing timestamps compare
      // equal. min keeps substr from throwing on a line shorter than that.
      bodies += line.substr(std::min<size_t>(line.size(), 20)) + "\n";
    }
    return bodies;
  };
  EXPECT_EQ(withoutTimes(quietLog), withoutTimes(log));
  EXPECT_NE(log.find("(INFO): good.graph: File saved."), std::string::npos);
}

TEST_F(BatchTest, OutputDirectoryTakesTheResultsOfBothDirectionsAndOfDirectories) {
  write("maps/x.pwf", goodPwf());
  write("maps/y.graph", goodGraph());
  write("d/a.pwf", goodPwf());
  write("d/b.graph", goodGraph());
  // -o receives every result. Single files land directly in it, and directory inputs get graph/
  // and pwf/ subdirectories there.
  ProcessResult result =
      run({"-o", "out/new", "--json", "-C", "maps/x.pwf", "maps/y.graph", "d"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  std::vector<std::string> lines = parsedJsonLines(result.out);
  // Four file lines and the summary.
  ASSERT_EQ(lines.size(), 5u) << result.out;
  EXPECT_EQ(lines[0], fileJson("maps/x.pwf", "out/new/x.graph", "saved", 6, 6, 0, 0));
  EXPECT_EQ(lines[1], fileJson("maps/y.graph", "out/new/y.pwf", "pwf_saved", 6, 6, 0, 0));
  EXPECT_EQ(lines[2], fileJson("d/a.pwf", "out/new/graph/a.graph", "saved", 6, 6, 0, 0));
  EXPECT_EQ(lines[3], fileJson("d/b.graph", "out/new/pwf/b.pwf", "pwf_saved", 6, 6, 0, 0));
  for (const char* made : {"out/new/x.graph", "out/new/y.pwf", "out/new/graph/a.graph",
                           "out/new/pwf/b.pwf"}) {
    EXPECT_TRUE(fs::is_regular_file(dir / made)) << made;
  }
  // Nothing is written beside the inputs when -o is given, not even the subdirectories of d.
  for (const char* beside : {"maps/x.graph", "maps/y.pwf", "d/graph", "d/pwf"}) {
    EXPECT_FALSE(fs::exists(dir / beside)) << beside;
  }

  write("file", "x");
  // An -o naming a regular file fails right after the banner, with the system's reason in
  // parentheses.
  result = run({"-o", "file", "-C", "maps/x.pwf"});
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(result.out.rfind(kBanner + "ERROR: file unable to create (", 0), 0u) << result.out;
}

// A terminal on standard input: the pseudo-terminal of tests/support/pty_run.py.
ProcessResult runOnTerminal(const std::string& answer, const std::vector<std::string>& args,
                            const std::string& workDir) {
  // The script gets the answer to type, the binary and then the program's arguments. Its path,
  // like brokenPwf's, comes from the source directory.
  std::vector<std::string> words = {std::string(NODIX_SOURCE_DIR) + "/tests/support/pty_run.py",
                                    answer, nodixBinary()};
  words.insert(words.end(), args.begin(), args.end());
  return runProcess(kPython, words, "", workDir);
}

TEST_F(BatchTest, ExistingOutputIsReplacedOnlyAfterAskingAPersonAtATerminal) {
  write("x.pwf", goodPwf());
  // The exact question, ending in a newline, as it must appear on the terminal.
  const std::string question = "File x.graph exists, overwrite ? (Y/n): \n";
  struct Case {
    const char* answer;
    std::vector<std::string> options;
    bool asked;
    bool replaced;
  } cases[] = {
      {"n", {}, true, false},
      {"y", {}, true, true},
      {"", {}, true, true},
      {"n", {"--force"}, false, true},
      {"n", {"-f", "-q"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "answer '" << c.answer << "' " << c.options.size());
    write("x.graph", "old");
    std::vector<std::string> args = {"-C", "x.pwf", "--no-print-summary"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ProcessResult result = runOnTerminal(c.answer, args, dir.str());
    EXPECT_EQ(result.out.find(question) != std::string::npos, c.asked) << result.out;
    EXPECT_EQ(result.exitCode, c.replaced ? 0 : 254) << result.out;
    EXPECT_EQ(readFile(dir / "x.graph") != "old", c.replaced);
    // A refused overwrite stops before any conversion section is printed.
    if (!c.replaced) {
      EXPECT_EQ(result.out.find("Starting"), std::string::npos) << result.out;
    }
  }

  // Without a terminal the output is replaced as it always was.
  write("x.graph", "old");
  // Without a terminal the "n" on standard input is never read as an answer, and the file is
  // replaced.
  ProcessResult piped = run({"-C", "x.pwf"}, "n\n");
  EXPECT_EQ(piped.exitCode, 0);
  EXPECT_EQ(piped.out.find("overwrite"), std::string::npos);
  EXPECT_NE(readFile(dir / "x.graph"), "old");

  // Directory conversions never ask.
  write("d/a.pwf", goodPwf());
  write("d/graph/a.graph", "old");
  // Even on a terminal answering "n", a directory conversion replaces d/graph/a.graph without
  // asking.
  ProcessResult directory = runOnTerminal("n", {"-C", "d"}, dir.str());
  EXPECT_EQ(directory.exitCode, 0);
  EXPECT_EQ(directory.out.find("overwrite"), std::string::npos);
  EXPECT_NE(readFile(dir / "d/graph/a.graph"), "old");
}

}  // namespace
