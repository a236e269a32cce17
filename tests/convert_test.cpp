// The convert command end to end: the real binary on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/console_texts.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/sample_inputs.h"
#include "tests/support/waypoint_files.h"
#include "tests/support/system_reason.h"

namespace fs = std::filesystem;

namespace {

using fixture::goodGraph;
using fixture::goodPwf;
using fixture::repairablePwf;

const std::string kMassStart = kBanner + "--> Starting Mass Conversion\n\n";
const std::string kMassEnd = "\n<-- Ending Mass Conversion\n";
const std::string kPwfStart = kBanner + "--> Starting PWF Conversion\n\n";
const std::string kPwfEnd = "\n<-- Ending PWF Conversion\n";

// runNodix runs the program with these arguments from dir.str() as its working directory, so the
// relative name "x.pwf" and the output "x.graph" both resolve inside the temporary directory.
TEST(ConvertSingleFile, PwfPrintsBannersOutcomeAndSummary) {
  TempDir dir;
  writeFile(dir / "x.pwf", goodPwf());
  ProcessResult run = runNodix({"-C", "x.pwf"}, dir.str());
  EXPECT_EQ(run.exitCode, 0);
  // Standard output is compared whole, so any extra or missing line fails. goodLines is called
  // with the output name "x.graph", because the progress lines name the file being written rather
  // than the input.
  EXPECT_EQ(run.out, kPwfStart + goodLines("x.graph") + kPwfEnd + summary(1, 1, 0, 1, 0, 1, 0, 0, 0));
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::is_regular_file(dir / "x.graph"));
}

TEST(ConvertSingleFile, NoPrintSummaryDropsTheSummary) {
  TempDir dir;
  writeFile(dir / "x.pwf", goodPwf());
  // Only the trailing summary goes; the framing and per-file lines stay byte for byte as in the
  // test above.
  ProcessResult run = runNodix({"-C", "x.pwf", "--no-print-summary"}, dir.str());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, kPwfStart + goodLines("x.graph") + kPwfEnd);
}

TEST(ConvertSingleFile, PwfInASubdirectoryIsSavedBesideIt) {
  TempDir dir;
  fs::create_directory(dir / "maps");
  writeFile(dir / "maps/town.pwf", repairablePwf());
  ProcessResult run = runNodix({"-C", "maps/town.pwf"}, dir.str());
  EXPECT_EQ(run.exitCode, 0);
  const std::string g = "maps/town.graph";
  // Each message carries the output path with its directory part. A repairable input takes the
  // path error, repair and save lines instead of goodLines, and six nodes are saved.
  EXPECT_EQ(run.out, kPwfStart + g + ": Starting convert...\n" + g +
                         ": Pathmatrix error, trying to fix.\n" + g + ": Pathmatrix fixed.\n" + g +
                         ": File saved (6 nodes).\n" + kPwfEnd +
                         summary(1, 1, 1, 0, 1, 1, 0, 0, 0));
  EXPECT_TRUE(fs::is_regular_file(dir / "maps/town.graph"));
}

TEST(ConvertSingleFile, GraphConvertsBackWithoutSummary) {
  TempDir dir;
  writeFile(dir / "x.graph", goodGraph());
  // Going from graph to PWF prints a single "saved as" line and no summary, so the expected text
  // below ends at the closing frame.
  ProcessResult run = runNodix({"-C", "x.graph"}, dir.str());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, kBanner + "--> Starting GRAPH Conversion\n\nx.graph: saved as x.pwf.\n"
                               "\n<-- Ending GRAPH Conversion\n");
  EXPECT_TRUE(fs::is_regular_file(dir / "x.pwf"));
}

// Endings in another letter case are not converted, and say so when nothing
// else would run; any other name leads on to the help text.
TEST(ConvertSingleFile, EndingsInAnotherLetterCaseAreNamedInAnError) {
  TempDir dir;
  // "mapGraph" has no dot, yet it gets the lower-case message too. The check therefore looks at
  // the trailing letters ignoring case, not at a dot-separated extension.
  for (const std::string name : {"X.PWF", "map.Pwf", "map.GRAPH", "mapGraph"}) {
    writeFile(dir / name, goodPwf());
    ProcessResult run = runNodix({"-C", name}, dir.str());
    // 254 is the exit code this program uses in these tests for every run that ends in failure.
    EXPECT_EQ(run.exitCode, 254) << name;
    EXPECT_EQ(run.out, kBanner + "ERROR: " + name +
                           " is not converted: the names converted end in \"pwf\" or \"graph\", "
                           "in lower case.\n");
  }
  // The refused "X.PWF" produced no output under either spelling of the new ending.
  EXPECT_FALSE(fs::exists(dir / "X.graph"));
  // A name whose ending matches in no letter case gets the shorter message, without the ", in
  // lower case" clause.
  writeFile(dir / "readme.txt", "text");
  ProcessResult other = runNodix({"-C", "readme.txt"}, dir.str());
  EXPECT_EQ(other.exitCode, 254);
  EXPECT_EQ(other.out, kBanner +
                           "ERROR: readme.txt is not converted: the names converted end in "
                           "\"pwf\" or \"graph\".\n");
}

// An absolute path names the file wherever the run starts; the output goes
// beside the input.
TEST(ConvertSingleFile, AbsolutePathsInBothDirections) {
  TempDir dir;
  // A second, empty directory serves as the working directory, so only the absolute paths can lead
  // to the files.
  TempDir elsewhere;
  fs::create_directory(dir / "maps");
  writeFile(dir / "maps/x.pwf", goodPwf());
  const std::string pwf = (dir / "maps/x.pwf").string();
  const std::string graph = (dir / "maps/x.graph").string();
  ProcessResult toGraph = runNodix({"-C", pwf}, elsewhere.str());
  EXPECT_EQ(toGraph.out, kPwfStart + goodLines(graph) + kPwfEnd +
                             summary(1, 1, 0, 1, 0, 1, 0, 0, 0));
  ASSERT_TRUE(fs::is_regular_file(graph));
  // Removing the input means the reverse run must create x.pwf itself, and the later check cannot
  // pass on the leftover original.
  fs::remove(pwf);
  // Every "graph" of the path becomes "pwf", as for a relative one: the
  // temporary directory's name holds none.
  ProcessResult toPwf = runNodix({"-C", graph}, elsewhere.str());
  EXPECT_EQ(toPwf.out, kBanner + "--> Starting GRAPH Conversion\n\n" + graph + ": saved as " +
                           pwf + ".\n\n<-- Ending GRAPH Conversion\n");
  EXPECT_TRUE(fs::is_regular_file(pwf));
  // Neither run wrote anything into its working directory.
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

TEST(ConvertSingleFile, PathsThatCannotBeConverted) {
  TempDir dir;
  // 300 characters in one path component exceeds the usual 255-byte name limit of common
  // filesystems, which produces ENAMETOOLONG.
  const std::string longName(300, 'a');
  struct Case {
    std::string object;
    std::string line;
  };
  // The four cases are a missing file, an empty name, a device node and an over-long name. Only
  // the last one adds the system's reason in parentheses, and the empty name leaves two spaces
  // after "ERROR:".
  const std::vector<Case> cases = {
      {"nothing.pwf", "ERROR: nothing.pwf does not exists.\n"},
      {"", "ERROR:  does not exists.\n"},
      {"/dev/null", "ERROR: /dev/null unable to process\n"},
      {longName, "ERROR: " + longName + " unable to process (" + systemReason(ENAMETOOLONG) + ").\n"},
  };
  for (const Case& c : cases) {
    ProcessResult run = runNodix({"-C", c.object}, dir.str());
    EXPECT_EQ(run.exitCode, 254) << c.object;
    EXPECT_EQ(run.out, kBanner + c.line);
  }
}

// Output files that lead nowhere: the save goes through, the reload finds
// nothing.
TEST(ConvertSingleFile, ReloadFailuresAreReportedAsUnsaved) {
  TempDir dir;
  writeFile(dir / "good.pwf", goodPwf());
  writeFile(dir / "fixed.pwf", repairablePwf());
  // The links take the save because writes to /dev/null succeed and are discarded. Reading the
  // graph back then finds no data, so the save is reported as failed.
  fs::create_symlink("/dev/null", dir / "good.graph");
  fs::create_symlink("/dev/null", dir / "fixed.graph");

  ProcessResult good = runNodix({"-C", "good.pwf"}, dir.str());
  // A good input takes the "Nodes OK" path and reports "Unable to save file.", while the repaired
  // input below reports "Failed to saved file."; the expected strings pin both wordings.
  EXPECT_EQ(good.out, kPwfStart + "good.graph: Starting convert...\ngood.graph: Nodes OK.\n"
                                  "good.graph: Clearing useless connections.\n\n"
                                  "good.graph: Unable to save file. (good.pwf: Unable to read "
                                  "magic of Graph (filename: 'good.graph'))\n" +
                          kPwfEnd + summary(1, 1, 0, 1, 0, 0, 0, 0, 1));

  ProcessResult fixed = runNodix({"-C", "fixed.pwf"}, dir.str());
  EXPECT_EQ(fixed.out, kPwfStart + "fixed.graph: Starting convert...\n"
                                   "fixed.graph: Pathmatrix error, trying to fix.\n"
                                   "fixed.graph: Pathmatrix fixed.\n"
                                   "fixed.graph: Failed to saved file. (fixed.pwf: Unable to "
                                   "read magic of Graph (filename: 'fixed.graph'))\n" +
                           kPwfEnd + summary(1, 1, 1, 0, 1, 0, 0, 1, 0));
}

// The log holds the console messages and the diagnostics of storage and
// repair in the order they happened, each framed by its time stamp and level.
TEST(ConvertSingleFile, LogInterleavesConsoleMessagesAndDiagnostics) {
  TempDir dir;
  writeFile(dir / "x.pwf", repairablePwf());
  // --enable-log makes the program write nodix.txt in its working directory, which the test reads
  // back.
  ProcessResult run = runNodix({"--enable-log", "-C", "x.pwf"}, dir.str());
  EXPECT_EQ(run.exitCode, 0);

  // The pattern strips the date-time prefix before each "(" so the rest can be compared exactly;
  // multiline lets ^ match at every line start. It is reused below to count stamps: 24 matches,
  // that is 11 event lines, the summary header, 11 counters and the closing rule.
  const std::regex stamp("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} \\(",
                         std::regex::multiline);
  const std::string log = readFile(dir / "nodix.txt");
  // The out-of-range message appears twice, once before "trying to fix" and once during the
  // repair, followed by the save and the reload lines.
  EXPECT_EQ(std::regex_replace(log, stamp, "("),
            "(INFO): --> Starting PWF Conversion\n"
            "(INFO): x.graph: Starting convert...\n"
            "(ERROR): Waypoint 2 - Pathindex 40 out of Range!\n"
            "(INFO): x.graph: Pathmatrix error, trying to fix.\n"
            "(ERROR): Waypoint 2 - Pathindex 40 out of Range!\n"
            "(INFO): Clearing...\n"
            "(INFO): x.graph: Pathmatrix fixed.\n"
            "(INFO): Successfully saved Bots x.graph data.\n"
            "(INFO): Successfully loaded Bots Graph data (6/0.00MB).\n"
            "(INFO): x.graph: File saved (6 nodes).\n"
            "(INFO): <-- Ending PWF Conversion\n"
            "(INFO): -------------Summary----------------\n"
            "(INFO): Processed: 1\n"
            "(INFO): Opened: 1\n"
            "(INFO): Bad: 1\n"
            "(INFO): Good: 0\n"
            "(INFO): Fixed: 1\n"
            "(INFO): Saved: 1\n"
            "(INFO): Exceptions: 0\n"
            "(INFO): Format Errors: 0\n"
            "(INFO): Unsaved: 0\n"
            "(INFO): Unsaved (Good): 0\n"
            "(INFO): Failed: 0\n"
            "(INFO): ------------------------------------\n");
  // Every line has its stamp.
  EXPECT_EQ(std::distance(std::sregex_iterator(log.begin(), log.end(), stamp),
                          std::sregex_iterator()),
            24);
}

TEST(ConvertSingleFile, SaveJsonWritesTheCompanionNextToTheGraph) {
  TempDir dir;
  writeFile(dir / "x.pwf", goodPwf());
  // --save-json adds a file named after the graph with ".json" appended, in the same directory.
  ProcessResult run = runNodix({"-C", "x.pwf", "--save-json"}, dir.str());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(fs::is_regular_file(dir / "x.graph.json"));
}

// PWF -> graph -> PWF keeps every field a PWF record holds, except stand and
// crouch (never read) and the map name (rebuilt from the file name).
TEST(ConvertRoundTrip, PwfToGraphToPwfKeepsEveryStoredField) {
  // Every field below gets a value that depends on the node index, so a field that is dropped,
  // swapped or shifted between nodes changes the final bytes.
  std::vector<Node> nodes = fixture::ring(7, 333.25f);
  for (size_t i = 0; i < nodes.size(); ++i) {
    Node& node = nodes[i];
    // Fixed high bits, the index, and bits 0x04 and 0x20. For i = 3 this gives 0x7F3A0000 | 3 |
    // 0x24 = 0x7F3A0027.
    node.flags = 0x7F3A0000 | static_cast<int32_t>(i) | 0x04 | 0x20;
    node.origin.z = -12.5f + static_cast<float>(i);
    node.radius = 40.0f + static_cast<float>(i);
    node.start = Vec3{1.5f * i, -2.25f, 0.0f};
    node.end = Vec3{-7.0f, 3.125f * i, 0.0f};
    // stand and crouch are set here but reset to defaults in the expectation below.
    node.vis.stand = static_cast<uint16_t>(1000 + i);
    node.vis.crouch = static_cast<uint16_t>(2000 + i);
    for (Link& link : node.links) {
      // Only used link slots carry data. For i = 5 the link flags are 0xA5A0 | 5 = 0xA5A5.
      if (link.index != kInvalidIndex) {
        link.flags = static_cast<uint16_t>(0xA5A0 | i);
        link.velocity = Vec3{0.5f, -1.0f * i, 250.0f};
      }
    }
  }
  fixture::PwfHeaderFields fields;
  fields.mapName = "Some Other Name";
  fields.author = "An author of exactly 32 bytes!!!";
  // The author length is asserted, so the test does not silently change if the literal is edited.
  ASSERT_EQ(fields.author.size(), 32u);

  TempDir dir;
  writeFile(dir / "x.pwf", fixture::pwfFileBytes(nodes, fields));
  // The two options belong to the setup under which the final byte-for-byte comparison is expected
  // to hold.
  ProcessResult there =
      runNodix({"-C", "x.pwf", "--no-fix-camp-dirs", "--no-optimize-paths"}, dir.str());
  ASSERT_EQ(there.exitCode, 0);
  // Moving the input aside makes the reverse run write a new x.pwf, which the comparison then
  // checks.
  fs::rename(dir / "x.pwf", dir / "original");
  ProcessResult back = runNodix({"-C", "x.graph"}, dir.str());
  ASSERT_EQ(back.exitCode, 0);

  // The expected file is rebuilt from the same nodes with default visibility, and with the map
  // name "x" taken from the file name.
  for (Node& node : nodes) node.vis = NodeVisibility{};
  fields.mapName = "x";
  EXPECT_EQ(readFile(dir / "x.pwf"), fixture::pwfFileBytes(nodes, fields));
}

// ---- directories

TEST(ConvertDirectory, ConvertsBothWaysIntoGraphAndPwf) {
  TempDir dir;
  fs::create_directory(dir / "d");
  writeFile(dir / "d/a.pwf", goodPwf());
  // The ".ewp" file is read as PWF data and yields b.graph, as the search below shows.
  writeFile(dir / "d/b.ewp", goodPwf());
  writeFile(dir / "d/c.graph", goodGraph());
  ProcessResult run = runNodix({"-C", "d"}, dir.str());
  EXPECT_EQ(run.exitCode, 0);

  const std::string& out = run.out;
  // rfind with position 0 checks that the output starts with the mass-conversion frame.
  ASSERT_EQ(out.rfind(kMassStart, 0), 0u) << out;
  // The order of files within a pass is not fixed, so each block is searched for rather than
  // placed. Each block is followed by two blank lines.
  EXPECT_NE(out.find(goodLines("a.graph") + "\n\n"), std::string::npos) << out;
  EXPECT_NE(out.find(goodLines("b.graph") + "\n\n"), std::string::npos) << out;
  // The graph file's line comes last, after the PWF files. The summary counts only the two
  // PWF-type inputs.
  const std::string tail = "c.graph: saved as c.pwf.\n\n\n" + kMassEnd + summary(2, 2, 0, 2, 0, 2, 0, 0, 0);
  EXPECT_EQ(out.substr(out.size() - std::min(out.size(), tail.size())), tail) << out;
  // The length check rules out any extra text. It uses goodLines("a.graph") twice because
  // "b.graph" has the same length, so both blocks are equally long.
  EXPECT_EQ(out.size(), kMassStart.size() + 2 * (goodLines("a.graph").size() + 2) + tail.size());

  EXPECT_TRUE(fs::is_regular_file(dir / "d/graph/a.graph"));
  EXPECT_TRUE(fs::is_regular_file(dir / "d/graph/b.graph"));
  EXPECT_TRUE(fs::is_regular_file(dir / "d/pwf/c.pwf"));
  // The graphs written into d/graph in this run were not converted back into d/pwf.
  EXPECT_FALSE(fs::exists(dir / "d/pwf/a.pwf"));  // outputs of the first pass stay
}

TEST(ConvertDirectory, OnlyGraphFilesPrintNoSummary) {
  TempDir dir;
  writeFile(dir / "c.graph", goodGraph());
  ProcessResult run = runNodix({"-C", "."}, dir.str());
  EXPECT_EQ(run.exitCode, 0);
  // With no PWF-type input, the summary is left out entirely, as for a single graph file.
  EXPECT_EQ(run.out, kMassStart + "c.graph: saved as c.pwf.\n\n\n" + kMassEnd);
}

TEST(ConvertDirectory, FilesDeeperInTheTreeAreNotConverted) {
  TempDir dir;
  fs::create_directories(dir / "d/old");
  writeFile(dir / "d/old/x.pwf", goodPwf());
  ProcessResult run = runNodix({"-C", "d"}, dir.str());
  EXPECT_EQ(run.exitCode, 0);
  // Nothing was converted, so only the two frames remain, with no summary and no graph directory.
  EXPECT_EQ(run.out, kMassStart + kMassEnd);
  EXPECT_FALSE(fs::exists(dir / "d/graph"));
}

// A namesake deeper in the tree once made the top file convert and count
// twice; only the directory's own entries are looked at now.
TEST(ConvertDirectory, ADeeperNamesakeLeavesTheTopFileConvertedAndCountedOnce) {
  TempDir dir;
  fs::create_directories(dir / "d/old/older");
  // If the deeper files were read, the unreadable one would add a bad-magic line and the good one
  // a second block, and the exact comparison below would fail.
  writeFile(dir / "d/old/x.pwf", "not even a waypoint file");
  writeFile(dir / "d/old/older/x.pwf", goodPwf());
  writeFile(dir / "d/x.pwf", goodPwf());
  ProcessResult run = runNodix({"-C", "d"}, dir.str());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, kMassStart + goodLines("x.graph") + "\n\n" + kMassEnd +
                         summary(1, 1, 0, 1, 0, 1, 0, 0, 0));
  EXPECT_FALSE(fs::exists(dir / "d/old/graph"));
}

TEST(ConvertDirectory, RunningTwiceConvertsAgainAndOverwrites) {
  TempDir dir;
  writeFile(dir / "a.pwf", goodPwf());
  const std::string expected = kMassStart + goodLines("a.graph") + "\n\n" + kMassEnd +
                               summary(1, 1, 0, 1, 0, 1, 0, 0, 0);
  // The first run creates graph/ inside ".". The second run meets it as a subdirectory, does not
  // enter it, and prints the same text.
  ProcessResult first = runNodix({"-C", "."}, dir.str());
  // The previous output is replaced with junk, so the check below shows the second run rewrote it
  // instead of skipping an existing file.
  writeFile(dir / "graph/a.graph", "stale");
  ProcessResult second = runNodix({"-C", "."}, dir.str());
  EXPECT_EQ(first.out, expected);
  EXPECT_EQ(second.out, expected);
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_NE(readFile(dir / "graph/a.graph"), "stale");
}

// "Bad magic." is the line of every PWF file that does not load; the reason
// after it tells which fault it was.
TEST(ConvertSingleFile, BadMagicTellsWhatIsWrongWithTheFile) {
  TempDir dir;
  const std::string good = goodPwf();
  // Dropping the last 10 bytes cuts into the final node record. A text file has no header at all,
  // so the two files give different reasons.
  writeFile(dir / "cut.pwf", good.substr(0, good.size() - 10));
  writeFile(dir / "text.pwf", "meeting notes\n");
  // Two files named on one command line are both converted in a single run; one failure is enough
  // for exit code 254.
  ProcessResult run = runNodix({"-C", "cut.pwf", "text.pwf"}, dir.str());
  EXPECT_EQ(run.exitCode, 254);
  EXPECT_NE(run.out.find("cut.graph: Bad magic. Skipping. (cut.pwf: the file ends inside a node "
                         "record)\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("text.graph: Bad magic. Skipping. (text.pwf: no PWF header)\n"),
            std::string::npos)
      << run.out;
}

// A link to nothing where the -o directory should be: the line says what is
// in the way instead of the system's "File exists".
TEST(ConvertOutputDirectory, ALinkToNothingInTheWayIsNamed) {
  TempDir dir;
  writeFile(dir / "a.pwf", goodPwf());
  // "out" is a dangling link to a missing "gone".
  fs::create_symlink("gone", dir / "out");
  ProcessResult run = runNodix({"-o", "out", "-C", "a.pwf"}, dir.str());
  EXPECT_EQ(run.exitCode, 254);
  EXPECT_EQ(run.out, kBanner + "ERROR: out unable to create (a link to nothing is in the way).\n");
  // The link is left in place rather than replaced by a directory.
  EXPECT_TRUE(fs::is_symlink(dir / "out"));
}

// Only the endings count: what lies beside the maps (companions, pictures,
// backups, notes, names in another letter case) is left alone and counted
// nowhere, in a first run and in a second one over the results of the first.
TEST(ConvertDirectory, OnlyNamesEndingInAnExtensionAreTaken) {
  TempDir dir;
  writeFile(dir / "a.pwf", goodPwf());
  writeFile(dir / "b.graph", goodGraph());
  // Companion files, backups, extensionless names, and names with the endings in other letter
  // cases. None of them may be read, changed or counted.
  const std::vector<std::string> others = {
      "a.graph.json", "a.graph.svg", "b.graph.json", "b.graph.svg", "a.pwf.bak",
      "b.graph~",     "notes-pwf.txt", "graph-notes.md", "ewp", "x.PWF", "y.Graph"};
  for (const std::string& name : others) {
    writeFile(dir / name, "not a map\n");
  }
  // The second round also sees the graph/ and pwf/ directories and the .json and .svg companions
  // produced by the first; the output must be the same.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ProcessResult run = runNodix({"--save-json", "--save-svg", "-C", "."}, dir.str());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, kMassStart + goodLines("a.graph") + "\n\nb.graph: saved as b.pwf.\n\n\n" +
                           kMassEnd + summary(1, 1, 0, 1, 0, 1, 0, 0, 0));
  }
  for (const std::string& name : others) {
    EXPECT_EQ(readFile(dir / name), "not a map\n") << name;
  }
  // No output was derived from a companion's name.
  EXPECT_FALSE(fs::exists(dir / "graph/a.pwf.graph"));
  EXPECT_FALSE(fs::exists(dir / "pwf/b.pwf.json"));
}

// An entry that cannot even be looked at fails the run and says why.
TEST(ConvertDirectory, SymlinkLoopIsSkippedCountedAndTold) {
  TempDir dir;
  // A link to itself makes the status lookup fail with ELOOP.
  fs::create_symlink("loop.pwf", dir / "loop.pwf");
  writeFile(dir / "a.pwf", goodPwf());
  ProcessResult run = runNodix({"-C", "."}, dir.str());
  EXPECT_EQ(run.exitCode, 254);
  // The eleventh summary argument is the failed count this entry adds; in the JSON form below,
  // that count appears as "failed":1.
  EXPECT_EQ(run.out, kMassStart + goodLines("a.graph") + "\n\nERROR: loop.pwf skipped: unable to "
                         "read its status (" + systemReason(ELOOP) + ").\n" + kMassEnd +
                         summary(1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1));
  ProcessResult json = runNodix({"--json", "-C", "."}, dir.str());
  // In JSON mode each entry is a line-shaped object. The unreadable one has an empty output, zero
  // counts, the "not_convertible" outcome and the system's text as its reason.
  EXPECT_NE(json.out.find("{\"input\":\"loop.pwf\",\"output\":\"\",\"outcome\":"
                          "\"not_convertible\",\"nodesRead\":0,\"nodesSaved\":0,"
                          "\"linksRemoved\":0,\"nodesDeleted\":0,\"reason\":\"" +
                          systemReason(ELOOP) + "\"}\n"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"failed\":1}}"), std::string::npos) << json.out;
}

// Permission tests need an unprivileged user: root reads everything.
class UnprivilegedConvert : public ::testing::Test {
 protected:
  // A harmless --version run probes whether the program can be started as another user; if not,
  // every test in this fixture is skipped.
  void SetUp() override {
    bool available = false;
    runNodixUnprivileged({"--version"}, dir_.str(), available);
    if (!available) GTEST_SKIP() << "cannot run nodix as an unprivileged user here";
    // The temporary directory is opened to everyone so the unprivileged user can enter it and
    // write outputs and the log there.
    fs::permissions(dir_.path(), fs::perms::all);
  }

  ProcessResult run(const std::vector<std::string>& args) {
    // Availability was already checked in SetUp, so the flag is ignored here.
    bool available = false;
    return runNodixUnprivileged(args, dir_.str(), available);
  }

  void makeDirectory(const std::string& name) {
    fs::create_directories(dir_ / name);
    // create_directories does not widen the mode, so it is set to all permissions afterwards for
    // the other user.
    fs::permissions(dir_ / name, fs::perms::all);
  }

  TempDir dir_;
};

// A PWF file that exists but does not open is named with the reason, and
// counts as processed and failed.
TEST_F(UnprivilegedConvert, UnopenablePwfSaysWhyAndCounts) {
  makeDirectory("d");
  writeFile(dir_ / "d/a.pwf", goodPwf());
  // With mode none, opening the file fails with EACCES for the unprivileged user.
  fs::permissions(dir_ / "d/a.pwf", fs::perms::none);
  ProcessResult result = run({"-C", "d", "--enable-log"});
  // Not opened: a failure of the run.
  EXPECT_EQ(result.exitCode, 254);
  // The file counts as processed but not opened; the final argument records the failure.
  EXPECT_EQ(result.out, kMassStart + "a.pwf: Unable to open file. (" + systemReason(EACCES) +
                            ")\n\n\n" + kMassEnd + summary(1, 0, 0, 0, 0, 0, 0, 0, 0, 1));
  // The log keeps the reason in its own form, with a trailing period.
  EXPECT_NE(readFile(dir_ / "nodix.txt").find("(ERROR): a.pwf: " + systemReason(EACCES) + ".\n"),
            std::string::npos);
}

TEST_F(UnprivilegedConvert, DirectoriesThatCannotBeEnteredOrReadEndWithAnError) {
  makeDirectory("closed");
  writeFile(dir_ / "closed/a.pwf", goodPwf());
  // "closed" cannot be entered at all, while "unlisted" can be entered and written but not listed.
  fs::permissions(dir_ / "closed", fs::perms::none);
  makeDirectory("unlisted");
  writeFile(dir_ / "unlisted/a.pwf", goodPwf());
  fs::permissions(dir_ / "unlisted", fs::perms::owner_exec | fs::perms::group_exec |
                                         fs::perms::others_exec | fs::perms::owner_write |
                                         fs::perms::others_write);

  ProcessResult closed = run({"-C", "closed"});
  EXPECT_EQ(closed.exitCode, 254);
  EXPECT_EQ(closed.out, kMassStart + "ERROR: closed unable to enter (" + systemReason(EACCES) + ").\n");
  // A zero signal shows the program exited on its own instead of being killed.
  EXPECT_EQ(closed.signal, 0);

  ProcessResult unlisted = run({"-C", "unlisted"});
  EXPECT_EQ(unlisted.exitCode, 254);
  EXPECT_EQ(unlisted.out, kMassStart + "ERROR: unlisted unable to read (" + systemReason(EACCES) + ").\n");
  // The failed listing leaves no graph directory behind, even though the mode would allow creating
  // one.
  EXPECT_FALSE(fs::exists(dir_ / "unlisted/graph"));
}

// An output directory that may not be written: the line says so, with the
// system's reason, instead of a later "No such file or directory".
TEST_F(UnprivilegedConvert, ReadOnlyOutputDirectoryGivesTheRealReason) {
  makeDirectory("maps");
  writeFile(dir_ / "maps/a.pwf", goodPwf());
  fs::permissions(dir_ / "maps/a.pwf", fs::perms::all);
  makeDirectory("ro");
  // "ro" may be read and entered but not written, so creating anything inside it fails with
  // EACCES.
  fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  // In directory mode the output goes into a graph/ subdirectory of -o, and creating that
  // subdirectory is the first step to fail.
  ProcessResult directory = run({"-o", "ro", "-C", "maps"});
  EXPECT_EQ(directory.exitCode, 254);
  EXPECT_NE(directory.out.find("ERROR: ro/graph unable to create (" + systemReason(EACCES) +
                               ").\n"),
            std::string::npos)
      << directory.out;
  // A single file is written straight into the -o directory as ro/a.graph, with no graph/
  // subdirectory.
  ProcessResult single = run({"-o", "ro", "-C", "maps/a.pwf"});
  EXPECT_EQ(single.exitCode, 254);
  EXPECT_NE(single.out.find("a.graph: Unable to save file. (maps/a.pwf: unable to write "
                            "ro/a.graph: " + systemReason(EACCES) + ")\n"),
            std::string::npos)
      << single.out;
}

TEST_F(UnprivilegedConvert, UnreadableSubdirectoryIsSkipped) {
  makeDirectory("d");
  makeDirectory("d/locked");
  writeFile(dir_ / "d/a.pwf", goodPwf());
  // The locked subdirectory is never entered, so it causes no error and the exit code stays 0.
  fs::permissions(dir_ / "d/locked", fs::perms::none);
  ProcessResult result = run({"-C", "d"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, kMassStart + goodLines("a.graph") + "\n\n" + kMassEnd +
                            summary(1, 1, 0, 1, 0, 1, 0, 0, 0));
}

}  // namespace

namespace {

// The sample data of the repository shows each kind of outcome once.
TEST(ConvertExamples, SampleDataShowsEveryKindOfOutcome) {
  TempDir dir;
  // NODIX_SOURCE_DIR points at the source tree. The examples are copied so the run's outputs stay
  // out of it.
  fs::copy(fs::path(NODIX_SOURCE_DIR) / "examples", dir / "examples",
           fs::copy_options::recursive);
  ProcessResult run = runNodix({"-C", "examples"}, dir.str());
  // The broken map and the file that is no waypoint file fail the run. The
  // files come in the byte order of their names, each failure with its reason.
  EXPECT_EQ(run.exitCode, 254);
  // Byte order here is broken, consistent, needs-repair, not-a-waypoint-file, then the graph file
  // sample last, since graph files come after the PWF pass.
  EXPECT_EQ(run.out,
            kMassStart +
                "broken.graph: Starting convert...\n"
                "broken.graph: Pathmatrix error, trying to fix.\n"
                "broken.graph: Broken PWF, unable to fix. (broken.pwf: the repair ran out of "
                "check passes)\n\n\n" +
                goodLines("consistent.graph") + "\n\n" +
                "needs-repair.graph: Starting convert...\n"
                "needs-repair.graph: Pathmatrix error, trying to fix.\n"
                "needs-repair.graph: Pathmatrix fixed.\n"
                "needs-repair.graph: File saved (236 nodes).\n\n\n"
                "not-a-waypoint-file.graph: Bad magic. Skipping. (not-a-waypoint-file.pwf: no PWF "
                "header)\n\n\n"
                "sample.graph: saved as sample.pwf.\n\n\n" +
                kMassEnd + summary(4, 3, 2, 1, 1, 2, 1, 1, 0));
  EXPECT_TRUE(fs::is_regular_file(dir / "examples/graph/consistent.graph"));
  EXPECT_TRUE(fs::is_regular_file(dir / "examples/graph/needs-repair.graph"));
  // The two failed inputs leave no graph file behind, so only these three outputs are checked.
  EXPECT_TRUE(fs::is_regular_file(dir / "examples/pwf/sample.pwf"));
}

}  // namespace
