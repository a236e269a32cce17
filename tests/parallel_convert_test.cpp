// A directory conversion on several threads looks exactly like one that
// converts the files one at a time: the same console text, log lines and
// files, whatever the number of files at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/graph_generator.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/waypoint_files.h"

namespace fs = std::filesystem;

namespace {

// Every kind of entry a directory conversion meets: the sample data (a
// consistent map, a repairable one, one beyond repair, a file that is no
// waypoint file and a graph file), generated graphs big enough to keep a
// worker busy, two inputs that write the same graph file, a broken graph
// file, unrelated files, and nested directories with namesakes of top files.
void makeMixedDirectory(const fs::path& root) {
  fs::copy(fs::path(NODIX_SOURCE_DIR) / "examples", root, fs::copy_options::recursive);
  fs::remove_all(root / "generate");
  for (int seed = 1; seed <= 6; ++seed) {
    writeFile(root / ("gen" + std::to_string(seed) + ".pwf"),
              fixture::pwfFileBytes(bench::generateGraph(300 + 100 * seed, seed)));
  }
  writeFile(root / "twin.pwf", fixture::pwfFileBytes(fixture::ring(8)));
  writeFile(root / "twin.ewp", fixture::pwfFileBytes(fixture::ring(12)));
  writeFile(root / "ring.graph", fixture::graphFileBytes(fixture::ring(9), "Mapper Joe"));
  writeFile(root / "bad.graph", "not a graph at all");
  writeFile(root / "empty.pwf", "");
  writeFile(root / "notes.txt", "unrelated");
  fs::create_directories(root / "old/older");
  writeFile(root / "old/older/gen2.pwf", "a namesake deeper down");
  writeFile(root / "old/gen5.pwf", "another namesake");
  writeFile(root / "old/only-here.pwf", fixture::pwfFileBytes(fixture::ring(7)));
  writeFile(root / "old/only-here.graph", "never converted: not in the top directory");
}

// Path relative to root -> content, for every regular file below root.
std::map<std::string, std::string> filesBelow(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), root).string()] = readFile(entry.path());
    }
  }
  return files;
}

std::string withoutTimeStamps(const std::string& log) {
  static const std::regex stamp("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} \\(",
                                std::regex::multiline);
  return std::regex_replace(log, stamp, "(");
}

// The lines of the log after the first `from` line up to the next `to` line.
std::vector<std::string> logLinesBetween(const std::string& log, const std::string& from,
                                         const std::string& to) {
  const size_t start = log.find(from);
  const size_t end = start == std::string::npos ? start : log.find(to, start);
  if (end == std::string::npos) {
    return {};
  }
  std::vector<std::string> lines;
  std::istringstream in(log.substr(start + from.size(), end - start - from.size()));
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

struct ConversionRun {
  ProcessResult process;
  std::string log;
  std::map<std::string, std::string> files;
};

// console: "-f" (which changes nothing here) or another console option.
ConversionRun convertMixedDirectory(const std::string& jobs,
                                    const std::string& console = "-f") {
  TempDir dir;
  makeMixedDirectory(dir / "mixed");
  ConversionRun run;
  run.process = runNodix(
      {"--enable-log", "--save-json", "--save-svg", console, jobs, "-C", "mixed"}, dir.str());
  run.log = withoutTimeStamps(readFile(dir / "nodix.txt"));
  run.files = filesBelow(dir / "mixed");
  return run;
}

TEST(ParallelConvert, EveryNumberOfJobsGivesTheSameConsoleLogAndFiles) {
  const ConversionRun one = convertMixedDirectory("-j1");
  // Some files cannot be converted, and the status says so.
  ASSERT_EQ(one.process.exitCode, 254) << one.process.err;
  // The mixed directory shows every outcome, so the comparison means something.
  for (const char* line :
       {"gen1.graph: File saved.\n", "gen3.graph: File saved (554 nodes).\n",
        "needs-repair.graph: File saved (236 nodes).\n",
        "broken.graph: Broken PWF, unable to fix. (broken.pwf: the repair ran out of check "
        "passes)\n",
        "empty.graph: Bad magic. Skipping. (empty.pwf: no PWF header)\n",
        "bad.graph: Cant load graph. Skipping. (Unable to read magic of Graph (filename: "
        "'bad.graph'))\n",
        "ring.graph: saved as ring.pwf.\n",
        // The twins write one graph: the first in name order wins.
        "ERROR: mixed/twin.pwf not converted: mixed/graph/twin.graph is already written from "
        "mixed/twin.ewp.\n",
        "\n-------------Summary----------------\nProcessed: 12\n"}) {
    EXPECT_NE(one.process.out.find(line), std::string::npos) << line << one.process.out;
  }
  // Each file's diagnostics sit between its own console lines.
  const std::vector<std::string> gen1 =
      logLinesBetween(one.log, "(INFO): gen1.graph: Clearing useless connections.\n",
                      "(INFO): gen1.graph: File saved.\n");
  ASSERT_GE(gen1.size(), 4u);
  EXPECT_EQ(gen1[0].rfind("(INFO): Removing a useless (P.", 0), 0u) << gen1[0];
  EXPECT_EQ(gen1[gen1.size() - 3], "(INFO): Successfully saved Bots gen1.graph data.");
  EXPECT_EQ(gen1[gen1.size() - 2], "(INFO): Saved picture gen1.graph.svg (400 nodes).");
  EXPECT_EQ(gen1.back().rfind("(INFO): Successfully loaded Bots Graph data (", 0), 0u);
  EXPECT_TRUE(one.files.count("graph/twin.graph"));
  EXPECT_TRUE(one.files.count("graph/gen1.graph.json"));
  EXPECT_TRUE(one.files.count("graph/gen1.graph.svg"));

  for (const char* jobs : {"-j4", "--jobs=2", "-j64"}) {
    SCOPED_TRACE(jobs);
    const ConversionRun many = convertMixedDirectory(jobs);
    EXPECT_EQ(many.process.exitCode, one.process.exitCode);
    EXPECT_EQ(many.process.out, one.process.out);
    EXPECT_EQ(many.process.err, one.process.err);
    EXPECT_EQ(many.log, one.log);
    EXPECT_TRUE(many.files == one.files);
  }
}

// The JSON lines of scripts come in walk order too.
TEST(ParallelConvert, JsonLinesComeInWalkOrderWhateverTheNumberOfJobs) {
  const ConversionRun one = convertMixedDirectory("-j1", "--json");
  EXPECT_NE(one.process.out.find("\"input\":\"mixed/gen6.pwf\""), std::string::npos)
      << one.process.out;
  const ConversionRun many = convertMixedDirectory("-j4", "--json");
  EXPECT_EQ(many.process.exitCode, one.process.exitCode);
  EXPECT_EQ(many.process.out, one.process.out);
  EXPECT_EQ(many.log, one.log);
}

}  // namespace
