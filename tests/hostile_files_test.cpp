// Files and names that once hung, broke or forged what nodix writes: FIFOs
// and sockets where a file is expected, names as long as a name may be, a
// JSON companion that cannot be written, author texts that are not UTF-8 or
// carry line breaks. The real binary on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <regex>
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

using fixture::goodPwf;

// A run that waits on a FIFO would block for good; this is ample otherwise.
constexpr int kNoHangSeconds = 20;

std::string summary(int processed, int opened, int good, int saved, int unsavedGood,
                    int otherFailures = 0) {
  return ::summary(processed, opened, 0, good, 0, saved, 0, 0, unsavedGood, 0, otherFailures);
}

struct FifoCase {
  std::string what;
  std::vector<std::string> args;
  std::string fifo;          // the name made a FIFO
  std::vector<std::string> pwfFiles;
  std::vector<std::string> graphFiles;
  int exitCode;
  std::string expectedOut;   // the whole standard output
};

// Every place nodix reads or writes a named file, with a FIFO at that name
// and no process at its other end: each run ends at once with a refusal.
TEST(HostileFiles, FifosAreRefusedWhereverAFileIsReadOrWritten) {
  const std::string pwfStart = kBanner + "--> Starting PWF Conversion\n\n";
  const std::string pwfEnd = "\n<-- Ending PWF Conversion\n";
  const std::vector<FifoCase> cases = {
      {"check input", {"-V", "x.graph"}, "x.graph", {}, {}, 254,
       "{\"file\":\"x.graph\",\"valid\":false,\"reason\":\"unable to open ./x.graph: " + systemReason(ENXIO) +
           "\"}\n"},
      {"info input", {"-I", "x.graph"}, "x.graph", {}, {}, 254,
       "{\"file\":\"x.graph\",\"valid\":false,\"author\":\"none\",\"length\":0,\"version\":0,"
       "\"reason\":\"unable to open ./x.graph: " + systemReason(ENXIO) + "\"}\n"},
      {"upload input", {"-U", "x.graph"}, "x.graph", {}, {}, 254,
       kBanner + "--> Starting GRAPH Upload\n\nx.graph: Unable to upload a FIFO or a socket.\n"},
      {"download target", {"-D", "x.graph"}, "x.graph", {}, {}, 254,
       kBanner + "--> Starting GRAPH Download\n\n"
                 "Can't download 'x.graph': a FIFO or a socket has that name.\n"
                 "\n--> Ending GRAPH Download\n"},
      {"conversion input", {"-C", "x.pwf"}, "x.pwf", {}, {}, 254,
       kBanner + "ERROR: x.pwf unable to process\n"},
      // A graph or PWF file that cannot be written fails the run.
      {"graph target", {"-C", "x.pwf"}, "x.graph", {"x.pwf"}, {}, 254,
       pwfStart + goodLinesUntilSave("x.graph") +
           "x.graph: Unable to save file. (x.pwf: unable to write ./x.graph: it is a FIFO or a "
           "socket)\n" + pwfEnd +
           summary(1, 1, 1, 0, 1)},
      {"PWF target", {"-C", "x.graph"}, "x.pwf", {}, {"x.graph"}, 254,
       kBanner + "--> Starting GRAPH Conversion\n\n"
                 "x.graph: Unable to write ./x.pwf. (it is a FIFO or a socket)\n"
                 "\n<-- Ending GRAPH Conversion\n"},
      // The graph is saved, but the companion asked for is not: the file fails.
      {"companion target", {"--save-json", "-C", "x.pwf"}, "x.graph.json", {"x.pwf"}, {}, 254,
       pwfStart + goodLinesUntilSave("x.graph") +
           "x.graph: Unable to write the JSON companion ./x.graph.json (it is a FIFO or a "
           "socket).\nx.graph: File saved.\n" +
           pwfEnd + summary(1, 1, 1, 1, 0, 1)},
      // A directory pass tells it in the same words, with or without a log.
      {"companion target of a directory pass", {"--save-json", "-C", "."}, "graph/x.graph.json",
       {"x.pwf"}, {}, 254,
       kBanner + "--> Starting Mass Conversion\n\n" + goodLinesUntilSave("x.graph") +
           "x.graph: Unable to write the JSON companion graph/x.graph.json (it is a FIFO or a "
           "socket).\nx.graph: File saved.\n\n\n\n<-- Ending Mass Conversion\n" +
           summary(1, 1, 1, 1, 0, 1)},
      {"credits target", {"-L", "."}, "CREDITS.md", {}, {"x.graph"}, 254,
       kBanner + "--> Starting Credits Generation\n\n\n"
                 "CREDITS.md: Unable to write the credits file (it is a FIFO or a socket).\n"},
      {"directory entry", {"-C", "."}, "y.pwf", {"x.pwf"}, {}, 0,
       kBanner + "--> Starting Mass Conversion\n\n" + goodLinesUntilSave("x.graph") +
           "x.graph: File saved.\n\n\n\n<-- Ending Mass Conversion\n" + summary(1, 1, 1, 1, 0)},
  };
  for (const FifoCase& c : cases) {
    TempDir dir;
    for (const std::string& name : c.pwfFiles) writeFile(dir / name, goodPwf());
    for (const std::string& name : c.graphFiles) {
      writeFile(dir / name, fixture::graphFileBytes(fixture::ring(6), "Mapper Joe"));
    }
    fs::create_directories((dir / c.fifo).parent_path());
    ASSERT_EQ(mkfifo((dir / c.fifo).c_str(), 0644), 0) << c.what;

    ProcessResult run = runProcess(nodixBinary(), c.args, "", dir.str(), kNoHangSeconds);
    EXPECT_FALSE(run.timedOut) << c.what;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.out << run.err;
    EXPECT_EQ(run.out, c.expectedOut) << c.what;
    EXPECT_TRUE(fs::is_fifo(dir / c.fifo)) << c.what;
  }
}

TEST(HostileFiles, AFifoInPlaceOfTheLogIsReportedAndTheCommandRuns) {
  TempDir dir;
  writeFile(dir / "x.pwf", goodPwf());
  ASSERT_EQ(mkfifo((dir / "nodix.txt").c_str(), 0644), 0);
  ProcessResult run = runProcess(nodixBinary(), {"--enable-log", "-C", "x.pwf"}, "", dir.str(),
                                 kNoHangSeconds);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, (dir / "nodix.txt").string() + ": Unable to log into a FIFO or a socket.\n");
  EXPECT_EQ(run.out, kBanner + "--> Starting PWF Conversion\n\n" +
                         goodLinesUntilSave("x.graph") + "x.graph: File saved.\n" +
                         "\n<-- Ending PWF Conversion\n" + summary(1, 1, 1, 1, 0));
  EXPECT_TRUE(fs::is_fifo(dir / "nodix.txt"));
}

// 255 bytes is the longest name most file systems take; "NAME.part" beside it
// once made every such save fail.
TEST(HostileFiles, NamesOfTheLongestLengthConvertBothWays) {
  TempDir dir;
  const std::string stem(249, 'm');
  writeFile(dir / (stem + ".pwf"), goodPwf());
  ProcessResult toGraph = runNodix({"-C", stem + ".pwf"}, dir.str());
  EXPECT_EQ(toGraph.exitCode, 0);
  EXPECT_NE(toGraph.out.find(stem + ".graph: File saved.\n"), std::string::npos) << toGraph.out;
  ASSERT_EQ((stem + ".graph").size(), 255u);
  EXPECT_TRUE(fs::is_regular_file(dir / (stem + ".graph")));

  fs::remove(dir / (stem + ".pwf"));
  ProcessResult toPwf = runNodix({"-C", stem + ".graph"}, dir.str());
  EXPECT_EQ(toPwf.exitCode, 0);
  EXPECT_NE(toPwf.out.find(": saved as " + stem + ".pwf.\n"), std::string::npos) << toPwf.out;
  EXPECT_TRUE(fs::is_regular_file(dir / (stem + ".pwf")));
  // Nothing else is left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

// The graph is saved and counted as ever; the console and the log say that
// its companion is missing, and why, and the file fails the run. A link to a
// device is the user's own and stays.
TEST(HostileFiles, ACompanionThatCannotBeWrittenIsPrintedAndLoggedWithTheReason) {
  TempDir dir;
  writeFile(dir / "x.pwf", goodPwf());
  fs::create_symlink("/dev/full", dir / "x.graph.json");
  ProcessResult run = runNodix({"--save-json", "--enable-log", "-C", "x.pwf"}, dir.str());
  const std::string warning = "x.graph: Unable to write the JSON companion ./x.graph.json (" +
                              systemReason(ENOSPC) + ").";
  EXPECT_EQ(run.exitCode, 254);
  EXPECT_EQ(run.out, kBanner + "--> Starting PWF Conversion\n\n" + goodLinesUntilSave("x.graph") +
                         warning + "\nx.graph: File saved.\n" + "\n<-- Ending PWF Conversion\n" +
                         summary(1, 1, 1, 1, 0, 1));
  EXPECT_NE(readFile(dir / "nodix.txt").find("(INFO): " + warning + "\n"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(dir / "x.graph"));
  EXPECT_TRUE(fs::is_symlink(dir / "x.graph.json"));
}

// Bytes that are not UTF-8 become U+FFFD, so that a JSON parser takes the line.
TEST(HostileFiles, InfoOfAnAuthorThatIsNotUtf8IsValidJson) {
  const std::string python = findProgram("python3");
  if (python.empty()) GTEST_SKIP() << "python3 is not installed";
  TempDir dir;
  const std::string author = "Jo\xff" "e\xc3\xa9\xe2\x82";
  const std::string file = "m\xfe.graph";
  writeFile(dir / file, fixture::graphFileBytes(fixture::ring(6), author));
  ProcessResult info = runNodix({"-I", file}, dir.str());
  EXPECT_EQ(info.exitCode, 0);
  ProcessResult check = runNodix({"-V", file}, dir.str());
  EXPECT_EQ(check.exitCode, 0);

  const std::string parse =
      "import json, sys\n"
      "for line in sys.stdin.buffer.read().decode('utf-8').splitlines():\n"
      "    print(ascii(json.loads(line)))\n";
  ProcessResult parsed = runProcess(python, {"-c", parse}, info.out + check.out, dir.str());
  EXPECT_EQ(parsed.exitCode, 0) << parsed.err;
  EXPECT_EQ(parsed.out,
            "{'file': 'm\\ufffd.graph', 'valid': True, 'author': 'Jo\\ufffde\\xe9\\ufffd', "
            "'length': 6, 'version': 1}\n"
            "{'file': 'm\\ufffd.graph', 'valid': True}\n");
}

// The picture's title block names the file and its author: markup, control
// characters and bytes that are not UTF-8 in them still make valid XML.
TEST(HostileFiles, PictureOfAHostileNameAndAuthorIsWellFormedXml) {
  const std::string xmllint = findProgram("xmllint");
  if (xmllint.empty()) GTEST_SKIP() << "xmllint is not installed";
  TempDir dir;
  const std::string author = "<b>&amp;\x01\xff\xef\xbf\xbe]]>";
  const std::string file = "m<&\x02\xfe.graph";
  writeFile(dir / file, fixture::graphFileBytes(fixture::ring(6), author));
  ProcessResult drawn = runNodix({"-S", file}, dir.str());
  ASSERT_EQ(drawn.exitCode, 0) << drawn.out;
  ProcessResult lint = runProcess(xmllint, {"--noout", file + ".svg"}, "", dir.str());
  EXPECT_EQ(lint.exitCode, 0) << lint.err;
  EXPECT_NE(readFile(dir / (file + ".svg")).find("&lt;b&gt;&amp;amp;"), std::string::npos);
}

// The --json lines of conversions and credits hold names and authors whose
// bytes 0x80-0xFF are no UTF-8; each line must still be UTF-8 JSON.
TEST(HostileFiles, JsonLinesOfConversionsAndCreditsAreValidUtf8) {
  const std::string python = findProgram("python3");
  if (python.empty()) GTEST_SKIP() << "python3 is not installed";
  TempDir dir;
  std::string stray;
  for (int byte = 0x80; byte <= 0xff; byte += 0x11) {
    stray += static_cast<char>(byte);
  }
  fixture::PwfHeaderFields fields;
  fields.author = "A" + stray.substr(0, 4) + "\xc3\xa9";
  writeFile(dir / ("p" + stray + ".pwf"), fixture::pwfFileBytes(fixture::ring(6), fields));
  fs::create_directory(dir / "maps");
  writeFile(dir / "maps" / ("g" + stray + ".graph"),
            fixture::graphFileBytes(fixture::ring(6), "Jo\xff" "e\xc3\xa9\xe2\x82"));
  ProcessResult convert = runNodix({"--json", "-o", "out", "-C", "p" + stray + ".pwf"}, dir.str());
  EXPECT_EQ(convert.exitCode, 0);
  ProcessResult credits = runNodix({"--json", "-L", "maps"}, dir.str());
  EXPECT_EQ(credits.exitCode, 0);

  // Strict: the bytes must decode as UTF-8 and every line must parse.
  const std::string parse =
      "import json, sys\n"
      "for line in sys.stdin.buffer.read().decode('utf-8', 'strict').splitlines():\n"
      "    value = json.loads(line)\n"
      "    for key in ('input', 'output', 'author'):\n"
      "        if key in value: print(key, ascii(value[key]))\n";
  ProcessResult parsed = runProcess(python, {"-c", parse}, convert.out + credits.out, dir.str());
  EXPECT_EQ(parsed.exitCode, 0) << parsed.err;
  const std::string shown = "\\ufffd\\ufffd\\ufffd\\ufffd\\ufffd\\ufffd\\ufffd\\ufffd";
  EXPECT_EQ(parsed.out, "input 'p" + shown + ".pwf'\n"
                        "output 'out/p" + shown + ".graph'\n"
                        "input 'maps/g" + shown + ".graph'\n"
                        "author 'Jo\\ufffde\\xe9\\ufffd'\n"
                        "output 'CREDITS.md'\n");
}

// An author, or a file name, with a line break could start a heading of its
// own in CREDITS.md.
TEST(HostileFiles, LineBreaksInAuthorsAndNamesCannotForgeCredits) {
  TempDir dir;
  fs::create_directory(dir / "maps");
  writeFile(dir / "maps/a.graph",
            fixture::graphFileBytes(fixture::ring(6), "x\n## Fake (contributed 9)\x1b[2J\r"));
  writeFile(dir / "maps/b\n## Forged.graph", fixture::graphFileBytes(fixture::ring(6), "y"));
  ProcessResult run = runNodix({"-L", "maps"}, dir.str());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(readFile(dir / "CREDITS.md"),
            "# Credits for the waypoints\n"
            "## x ## Fake (contributed 9) [2J (contributed 1)\na\n"
            "## y (contributed 1)\nb ## Forged\n");
}

}  // namespace
