// Saving onto a file system that runs out of room, end to end: the real binary
// writes over a user's files on a small tmpfs whose free blocks are all taken.
// Whatever fails, the older file is left byte for byte as it was and no
// temporary file is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/console_texts.h"
#include "tests/support/process.h"
#include "tests/support/small_filesystem.h"
#include "tests/support/temp_dir.h"
#include "tests/support/sample_inputs.h"
#include "tests/support/waypoint_files.h"
#include "tests/support/system_reason.h"

namespace fs = std::filesystem;

namespace {

using fixture::goodGraph;
using fixture::goodPwf;

// Expected credits output starts with the banner, then this header; the full-disk credits test
// adds one more blank line and the error line after it.
const std::string kCreditsStart = "--> Starting Credits Generation\n\n";
// Credits of an empty maps directory consist of this title alone, so the ReplacedSaves test can
// compare the whole file to it.
const std::string kTitle = "# Credits for the waypoints\n";

// Each test gets its own small file system as disk; a test that cannot have one is skipped, not
// failed.
class FullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP inside SetUp stops the test body from running, so no test touches an unmounted
    // disk.
    if (!disk.mounted()) {
      GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root)";
    }
  }

  SmallFilesystem disk;
};

// The graph is read from a temporary directory that has room, but the binary runs inside the full
// disk, so only the write of CREDITS.md lacks space.
TEST_F(FullDiskTest, CreditsKeepTheOldFile) {
  TempDir maps;
  writeFile(maps / "map1.graph", goodGraph());
  const std::string old = "# an older credits file\n";
  writeFile(disk / "CREDITS.md", old);
  // Every file a test needs is written before fill; after fill even a small write finds no room.
  disk.fill();

  ProcessResult result = runNodix({"-L", maps.str()}, disk.str());
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(result.out, kBanner + kCreditsStart + "\n" +
                            "CREDITS.md: Unable to write the credits file (" +
                            systemReason(ENOSPC) + ").\n");
  // Equality with the old text shows the file was neither truncated nor partly overwritten.
  EXPECT_EQ(readFile(disk / "CREDITS.md"), old);
  // Only the old file and the entry named filler are left, so no temporary file survived the
  // failed save.
  EXPECT_EQ(disk.entries(), (std::set<std::string>{"CREDITS.md", "filler"}));
}

TEST_F(FullDiskTest, PwfConversionKeepsTheOldGraphAndCompanion) {
  writeFile(disk / "map1.pwf", goodPwf());
  const std::string oldGraph = goodGraph();
  const std::string oldJson = "{\"older\": true}";
  writeFile(disk / "map1.graph", oldGraph);
  writeFile(disk / "map1.graph.json", oldJson);
  disk.fill();

  // The text is searched for rather than compared whole, but inside it the order is fixed: the
  // companion failure is reported before the graph's.
  ProcessResult result = runNodix({"-C", "map1.pwf", "--save-json"}, disk.str());
  // The companion is written first; its failure is told, then the graph's.
  EXPECT_NE(result.out.find("map1.graph: Nodes OK.\nmap1.graph: Clearing useless connections.\n"
                            "\nmap1.graph: Unable to write the JSON companion ./map1.graph.json (" +
                            systemReason(ENOSPC) + ").\nmap1.graph: Unable to save file. "
                            "(map1.pwf: unable to write ./map1.graph: " +
                            systemReason(ENOSPC) + ")\n"),
            std::string::npos)
      << result.out;
  // Neither output fits, so the file is not counted as saved.
  EXPECT_NE(result.out.find("Saved: 0\n"), std::string::npos) << result.out;
  EXPECT_EQ(readFile(disk / "map1.graph"), oldGraph);
  EXPECT_EQ(readFile(disk / "map1.graph.json"), oldJson);
  EXPECT_EQ(disk.entries(),
            (std::set<std::string>{"filler", "map1.graph", "map1.graph.json", "map1.pwf"}));
}

// The graph fits, but its companion or picture lies on the full disk (a
// link there from an earlier run): the file fails the run, and the old
// companion or picture no longer stands beside the new graph.
TEST_F(FullDiskTest, ACompanionOrPictureThatDoesNotFitFailsTheFileAndLeavesNoStaleOne) {
  // Holds the option, the file it writes beside the graph, its JSON outcome value and its console
  // message up to the reason.
  struct Case {
    const char* option;
    const char* besideTheGraph;
    const char* outcome;
    const char* line;
  };
  const Case cases[] = {
      {"--save-json", "map1.graph.json", "companion_failed",
       "map1.graph: Unable to write the JSON companion ./map1.graph.json ("},
      {"--save-svg", "map1.graph.svg", "picture_failed",
       "map1.graph: Unable to write picture map1.graph.svg ("},
      {"--save-gltf", "map1.graph.glb", "model_failed",
       "map1.graph: Unable to write 3D model map1.graph.glb ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    TempDir maps;
    writeFile(maps / "map1.pwf", goodPwf());
    // The real file sits on the full disk under an "old-" name, and only a link to it lies in
    // maps; the graph goes to maps, which has room, so only the extra output fails.
    const std::string stored = std::string("old-") + c.besideTheGraph;
    writeFile(disk / stored, "from an earlier run");
    fs::create_symlink(disk / stored, maps / c.besideTheGraph);
    disk.fill();

    ProcessResult text = runNodix({c.option, "-C", "map1.pwf"}, maps.str());
    EXPECT_EQ(text.exitCode, 254);
    EXPECT_NE(text.out.find(std::string(c.line) + systemReason(ENOSPC) + ")."), std::string::npos)
        << text.out;
    // The graph is saved and counted even though the file fails: the summary reads Saved 1 and
    // Failed 1.
    EXPECT_NE(text.out.find("map1.graph: File saved.\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Saved: 1\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Failed: 1\n"), std::string::npos) << text.out;
    EXPECT_TRUE(fs::is_regular_file(maps / "map1.graph"));
    // symlink_status looks at the link itself, so this shows the link at that name is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(maps / c.besideTheGraph)));

    // The same in a JSON line, once more with the link in place.
    fs::create_symlink(disk / stored, maps / c.besideTheGraph);
    ProcessResult json = runNodix({"--json", c.option, "-C", "map1.pwf"}, maps.str());
    EXPECT_EQ(json.exitCode, 254);
    EXPECT_NE(json.out.find(std::string("\"outcome\":\"") + c.outcome + "\""), std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"failed\":1}}"), std::string::npos) << json.out;
    EXPECT_FALSE(fs::exists(fs::symlink_status(maps / c.besideTheGraph)));
    // Frees the disk so the next case can write its "old-" file before the next fill.
    fs::remove(disk / "filler");
  }
}

TEST_F(FullDiskTest, PictureKeepsTheOldOne) {
  writeFile(disk / "map1.graph", goodGraph());
  const std::string oldPicture = "<svg/>";
  writeFile(disk / "map1.graph.svg", oldPicture);
  disk.fill();

  ProcessResult result = runNodix({"-S", "map1.graph"}, disk.str());
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(result.out, kBanner +
                            "ERROR: unable to draw map1.graph: Unable to write picture "
                            "map1.graph.svg (" + systemReason(ENOSPC) + ").\n");
  EXPECT_EQ(readFile(disk / "map1.graph.svg"), oldPicture);
  EXPECT_EQ(disk.entries(), (std::set<std::string>{"filler", "map1.graph", "map1.graph.svg"}));
}

TEST_F(FullDiskTest, GraphConversionKeepsTheOldPwf) {
  fs::create_directory(disk / "maps");
  writeFile(disk / "maps/map1.graph", goodGraph());
  const std::string oldPwf = goodPwf();
  writeFile(disk / "maps/map1.pwf", oldPwf);
  disk.fill();

  ProcessResult result = runNodix({"-C", "maps/map1.graph"}, disk.str());
  EXPECT_EQ(result.out, kBanner + "--> Starting GRAPH Conversion\n\n"
                                  "maps/map1.graph: Unable to write ./maps/map1.pwf. "
                                  "(" + systemReason(ENOSPC) + ")\n"
                                  "\n<-- Ending GRAPH Conversion\n");
  EXPECT_EQ(readFile(disk / "maps/map1.pwf"), oldPwf);
  EXPECT_EQ(disk.entries(), (std::set<std::string>{"filler", "maps"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(disk / "maps"), fs::directory_iterator()), 2);
}

// With room to write, an old file is replaced, and a link keeps pointing at
// the file it named, which now holds the new text.
TEST(ReplacedSaves, CreditsReplaceAFileAndWriteThroughALink) {
  // Not a FullDiskTest: with room to write it needs no mounted file system.
  TempDir start;
  TempDir maps;
  fs::create_directory(start / "store");
  writeFile(start / "store/credits.md", "# an older credits file\n");
  fs::create_symlink("store/credits.md", start / "CREDITS.md");

  ProcessResult linked = runNodix({"-L", maps.str()}, start.str());
  EXPECT_EQ(linked.exitCode, 0) << linked.out;
  EXPECT_TRUE(fs::is_symlink(start / "CREDITS.md"));
  EXPECT_EQ(fs::read_symlink(start / "CREDITS.md"), "store/credits.md");
  EXPECT_EQ(readFile(start / "store/credits.md"), kTitle);
  // One entry in store: the new text went into credits.md, and no temporary file is left beside
  // it.
  EXPECT_EQ(std::distance(fs::directory_iterator(start / "store"), fs::directory_iterator()), 1);

  fs::remove(start / "CREDITS.md");
  writeFile(start / "CREDITS.md", "# an older, much longer credits file\n\n\n");
  ProcessResult plain = runNodix({"-L", maps.str()}, start.str());
  EXPECT_EQ(plain.exitCode, 0) << plain.out;
  EXPECT_EQ(readFile(start / "CREDITS.md"), kTitle);
  // The two entries are store and CREDITS.md; anything more would be a leftover from the save.
  EXPECT_EQ(std::distance(fs::directory_iterator(start.path()), fs::directory_iterator()), 2);
}

}  // namespace
