// The credits command as a user meets it: a directory of graph files scanned
// with "-L", and CREDITS.md written where the program was started.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "graph/graph.h"
#include "graph/graph_file.h"
#include "graph/graph_header.h"
#include "tests/support/console_texts.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/system_reason.h"

namespace fs = std::filesystem;

namespace {

// Frame of the credits command's standard output; the title is all that an empty CREDITS.md holds.
const std::string kStart = "--> Starting Credits Generation\n\n";
const std::string kEnd = "\n<-- Ending Credits Generation\n";
const std::string kTitle = "# Credits for the waypoints\n";
// The shipped table's first alias spelling, "Картограф", credited as Cartographer.
const char* const kCyrillicAlias = "\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD1\x84";

// Saves a small graph; without an author the file has no extension header.
void saveGraph(const fs::path& dir, const std::string& name, const char* author) {
  // Three nodes numbered 0 to 2 with radius 32, enough for a graph that saves and loads.
  Graph graph;
  graph.nodes.resize(3);
  for (int32_t i = 0; i < 3; ++i) {
    graph.nodes[i].number = i;
    graph.nodes[i].radius = 32.0f;
  }
  ExtenHeader exten;
  if (author != nullptr) {
    // At most sizeof(exten.author) bytes are copied, so an over-long author is cut to the field's
    // size.
    std::memcpy(exten.author, author, std::min(std::strlen(author), sizeof(exten.author)));
  }
  // The two option values differ only in bit 0x40, which is set just when an extension header is
  // passed.
  const int32_t options = author != nullptr ? 0x48 : 0x08;
  ASSERT_TRUE(saveGraphFile(graph, dir.c_str(), name.c_str(), options,
                            author != nullptr ? &exten : nullptr)
                  .ok())
      << name;
}

// The entries of a flat directory in the order a walk meets them.
std::vector<std::string> walkOrder(const fs::path& dir) {
  std::vector<std::string> names;
  // directory_iterator gives no sorted order, so the expectations follow whatever order this
  // directory yields.
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// The shown names of some files, joined in the order the walk finds them.
std::string listInFoundOrder(const fs::path& dir,
                             const std::vector<std::pair<std::string, std::string>>& shown) {
  std::string list;
  for (const std::string& name : walkOrder(dir)) {
    // Names not in the list are passed over. For example, if the walk meets m1.graph before
    // m2.graph, the result is "m1, m2".
    for (const auto& [file, display] : shown) {
      if (file == name) {
        list += (list.empty() ? "" : ", ") + display;
      }
    }
  }
  return list;
}

ProcessResult runCredits(const std::string& directory, const fs::path& startDir) {
  // CREDITS.md lands in startDir, the working directory, not in the scanned directory.
  return runNodix({"-L", directory}, startDir.string());
}

TEST(CreditsCommand, EmptyDirectoryGivesTheTitleOnly) {
  TempDir temp;
  fs::create_directory(temp / "maps");
  // The existing file is longer than the new one, so equality with the bare title shows it is
  // replaced whole, not overwritten in place.
  writeFile(temp / "CREDITS.md", "an older, much longer credits file\n\n\n");

  ProcessResult result = runCredits("maps", temp.path());
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, kBanner + kStart + "\n" + kEnd);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(readFile(temp / "CREDITS.md"), kTitle);
  EXPECT_FALSE(fs::exists(temp / "maps" / "CREDITS.md"));
}

TEST(CreditsCommand, GroupsSortsStripsAndReportsFailedLoads) {
  TempDir temp;
  const fs::path maps = temp / "maps";
  fs::create_directory(maps);
  saveGraph(maps, "m2.graph", "Mapper1");
  saveGraph(maps, "m1.graph", "Mapper1");
  // Surrounding spaces and the CR-LF are stripped, giving the group "mapper2".
  saveGraph(maps, "lake_alpha.graph", "mapper2 \r\n");
  saveGraph(maps, "a.graph", nullptr);
  // An author of only blanks joins a.graph, which has no extension header, under one "Unknown"
  // heading.
  saveGraph(maps, "blank.graph", " \t ");
  // A literal "Unknown" author keeps its own group, separate from the files without a usable
  // author.
  saveGraph(maps, "literal.graph", "Unknown");
  saveGraph(maps, "cyr.graph", kCyrillicAlias);
  saveGraph(maps, "old.graph", "pathmaker_old");
  saveGraph(maps, "team.graph", "[Surveyors]");
  saveGraph(maps, "case.graph", "wayfinder");
  // broken.graph is read and fails to load, and so does graph-notes.txt, a name that contains
  // "graph". readme.txt is not read at all.
  writeFile(maps / "broken.graph", "OVRO but not a graph file");
  writeFile(maps / "graph-notes.txt", "notes about the graphs\n");
  writeFile(maps / "readme.txt", "not a candidate\n");

  const std::vector<std::string> failing = {"broken.graph", "graph-notes.txt"};
  // The failures in walk order; the count of graphs collected is for a
  // terminal only.
  std::string failures;
  int collected = 0;
  // Failure lines appear in walk order. Everything else but readme.txt is collected: 13 files
  // minus 2 failures minus 1 gives 10.
  for (const std::string& name : walkOrder(maps)) {
    if (std::find(failing.begin(), failing.end(), name) != failing.end()) {
      failures += "ERROR " + name + "\n";
    } else if (name != "readme.txt") {
      ++collected;
    }
  }
  ASSERT_EQ(collected, 10);

  ProcessResult result = runCredits("maps", temp.path());
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, kBanner + kStart + failures + "\n" + kEnd);
  EXPECT_EQ(result.err, "");

  // The last four groups, Mapper1, Unknown, mapper2 and wayfinder, follow the byte order of the
  // author, so upper case sorts before lower case.
  const std::string expected =
      kTitle +
      "## Cartographer (contributed 1)\ncyr\n"
      "## Pathmaker (contributed 1)\nold\n"
      "## [Surveyors] (contributed 1)\nteam\n"
      "## Unknown (contributed 2)\n" +
      listInFoundOrder(maps, {{"a.graph", "a"}, {"blank.graph", "blank"}}) +
      "\n"
      "## Mapper1 (contributed 2)\n" +
      listInFoundOrder(maps, {{"m2.graph", "m2"}, {"m1.graph", "m1"}}) +
      "\n"
      "## Unknown (contributed 1)\nliteral\n"
      "## mapper2 (contributed 1)\nlake_alpha\n"
      "## wayfinder (contributed 1)\ncase\n";
  EXPECT_EQ(readFile(temp / "CREDITS.md"), expected);
}

TEST(CreditsCommand, ListsEachGraphByItsNameWithoutTheGraphEnding) {
  TempDir temp;
  const fs::path maps = temp / "maps";
  fs::create_directory(maps);
  saveGraph(maps, "big.graph", "Mapper1");
  saveGraph(maps, "my map.graph", "Mapper1");
  // Only the final ".graph" is removed, so graph.graph is listed as "graph" and a name with a
  // space keeps it.
  saveGraph(maps, "graph.graph", "Mapper1");

  ProcessResult result = runCredits("maps", temp.path());
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(readFile(temp / "CREDITS.md"),
            kTitle + "## Mapper1 (contributed 3)\n" +
                listInFoundOrder(maps, {{"big.graph", "big"},
                                        {"my map.graph", "my map"},
                                        {"graph.graph", "graph"}}) +
                "\n");
}

TEST(CreditsCommand, OnlyGraphsLyingDirectlyInTheDirectoryAreLoadedEachOnce) {
  TempDir temp;
  const fs::path maps = temp / "maps";
  fs::create_directories(maps / "sub");
  fs::create_directories(maps / "graphs_old");
  saveGraph(maps, "m1.graph", "Top");
  // Neither a namesake nor any other file deeper in the tree is credited.
  saveGraph(maps / "sub", "m1.graph", "Deep");
  saveGraph(maps / "graphs_old", "deep.graph", "Deep");

  // An absolute directory path works like a relative one. Neither the namesake in sub nor
  // graphs_old/deep.graph is credited.
  ProcessResult result = runCredits(maps.string(), temp.path());
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, kBanner + kStart + "\n" + kEnd);
  EXPECT_EQ(readFile(temp / "CREDITS.md"), kTitle + "## Top (contributed 1)\nm1\n");
}

TEST(CreditsCommand, ScanningTheStartDirectoryTwiceReplacesTheFile) {
  TempDir temp;
  saveGraph(temp.path(), "map1.graph", "Mapper1");
  const std::string expected = kTitle + "## Mapper1 (contributed 1)\nmap1\n";
  for (int run = 0; run < 2; ++run) {
    // The second scan of "." also meets the CREDITS.md written by the first one, and the output
    // stays the same.
    ProcessResult result = runCredits(".", temp.path());
    EXPECT_EQ(result.exitCode, 0) << run;
    EXPECT_EQ(readFile(temp / "CREDITS.md"), expected) << run;
  }
}

TEST(CreditsCommand, DirectoryThatCannotBeEnteredFails) {
  TempDir temp;
  writeFile(temp / "plain.graph", "a file, not a directory");
  // The three cases are a missing name, a regular file and an empty name. Each stops before
  // "Ending" and writes no CREDITS.md.
  for (const std::string directory : {"missing", "plain.graph", ""}) {
    ProcessResult result = runCredits(directory, temp.path());
    EXPECT_EQ(result.exitCode, 254) << directory;
    EXPECT_EQ(result.out.rfind(kBanner + kStart + directory + ": Unable to enter the directory (", 0),
              0u)
        << result.out;
    EXPECT_EQ(result.out.find("Ending"), std::string::npos) << directory;
    EXPECT_EQ(result.signal, 0) << directory;
    EXPECT_FALSE(fs::exists(temp / "CREDITS.md")) << directory;
  }
}

TEST(CreditsCommand, DirectoryThatCannotBeReadFailsButAnUnreadableSubdirectoryIsSkipped) {
  TempDir temp;
  const fs::path maps = temp / "maps";
  fs::create_directories(maps / "locked");
  saveGraph(maps, "m1.graph", "Mapper1");
  // Everyone may write the start directory: CREDITS.md lands there.
  fs::permissions(temp.path(), fs::perms::all);
  fs::permissions(maps / "locked", fs::perms::none);

  // Permission bits do not stop root: walk as an unprivileged user.
  bool available = false;
  ProcessResult skipped = runNodixUnprivileged({"-L", "maps"}, temp.str(), available);
  if (!available) GTEST_SKIP() << "cannot run nodix as an unprivileged user here";
  // Sub-directories are never entered.
  EXPECT_EQ(skipped.exitCode, 0) << skipped.out << skipped.err;
  EXPECT_EQ(readFile(temp / "CREDITS.md"),
            "# Credits for the waypoints\n## Mapper1 (contributed 1)\nm1\n");
  fs::remove(temp / "CREDITS.md");

  // Entered but not listable.
  fs::permissions(maps, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
  ProcessResult result = runNodixUnprivileged({"-L", "maps"}, temp.str(), available);
  EXPECT_EQ(result.exitCode, 254) << result.out << result.err;
  EXPECT_NE(result.out.find("maps: Unable to read the directory (" + systemReason(EACCES) + ")."),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find("Ending"), std::string::npos);
  // A failed listing leaves no credits file.
  EXPECT_FALSE(fs::exists(temp / "CREDITS.md"));
}

TEST(CreditsCommand, UnwritableCreditsFileFails) {
  // A directory in its place cannot be opened; /dev/full takes the open and
  // fails the write. Both stop root as well.
  const std::vector<std::pair<std::string, void (*)(const fs::path&)>> obstacles = {
      {"directory", [](const fs::path& file) { fs::create_directory(file); }},
      {"full device", [](const fs::path& file) { fs::create_symlink("/dev/full", file); }},
  };
  for (const auto& [what, makeObstacle] : obstacles) {
    TempDir temp;
    fs::create_directory(temp / "maps");
    saveGraph(temp / "maps", "map1.graph", "Mapper1");
    makeObstacle(temp / "CREDITS.md");

    ProcessResult result = runCredits("maps", temp.path());
    EXPECT_EQ(result.exitCode, 254) << what;
    // The error follows the blank line that ends the scan, so the write is tried only after all
    // graphs are read.
    EXPECT_EQ(result.out.rfind(kBanner + kStart + "\nCREDITS.md: Unable to write the credits file (",
                               0),
              0u)
        << what << ": " << result.out;
    EXPECT_EQ(result.out.find("Ending"), std::string::npos) << what;
    EXPECT_FALSE(fs::exists(temp / "maps" / "CREDITS.md")) << what;
  }
}

}  // namespace
