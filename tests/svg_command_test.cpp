// Pictures made by the real binary: -S on graph files that load and on files
// that do not, and --save-svg on conversions that repair and thin a graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/console_texts.h"
#include "tests/support/process.h"
#include "tests/support/system_reason.h"
#include "tests/support/temp_dir.h"
#include "tests/support/waypoint_files.h"

namespace fs = std::filesystem;

namespace {


// Uses the default options 0x48 of graphFileBytes, which carry 0x40, so the file ends with the
// extension header holding the author.
std::string ringGraph() { return fixture::graphFileBytes(fixture::ring(6), "Mapper Joe"); }

// Needs a repair (a link out of range) whose thinning cuts 0 -> 2 and 2 -> 0;
// node 6 is linked by nobody, so the repair deletes it.
std::string repairedPwf() {
  // The spare link ties node 2 to node 1, so node 2 keeps a link after thinning cuts 0 -> 2 and 2
  // -> 0.
  std::vector<Node> nodes = fixture::detourGraph(true);
  // A negative target in one of node 4's link slots is out of range, which makes the conversion
  // repair the graph.
  nodes[4].links[7].index = -5;
  // Nobody links to this seventh node, so the repair deletes it and the conversion saves 6 nodes.
  nodes.push_back(fixture::makeNode(6, 900, 800));
  return fixture::pwfFileBytes(nodes);
}

// Counts overlapping hits, because each search resumes one past the last hit: "aa" in "aaa" is
// found at 0 and at 1, giving 2. Text without the part gives 0.
size_t count(const std::string& text, const std::string& part) {
  size_t found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

class SvgCommandTest : public ::testing::Test {
 protected:
  // Runs the tool with the temporary directory as working directory, so the relative names in the
  // arguments resolve inside it.
  ProcessResult run(const std::vector<std::string>& args) { return runNodix(args, dir_.str()); }

  // xmllint reads the file as well-formed XML; skipped where it is missing.
  void expectWellFormed(const std::string& name) {
    // An empty result means xmllint was not found, and the check returns without failing the test.
    const std::string xmllint = findProgram("xmllint");
    if (xmllint.empty()) return;
    // With --noout xmllint prints nothing for a well-formed file, so any error text counts as a
    // failure.
    ProcessResult lint = runProcess(xmllint, {"--noout", name}, "", dir_.str());
    EXPECT_EQ(lint.exitCode, 0) << name << ": " << lint.err;
    EXPECT_EQ(lint.err, "") << name;
  }

  // Sorted because directory_iterator yields entries in no set order, and the tests compare
  // against fixed lists.
  std::vector<std::string> entries(const fs::path& directory) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir_;
};

// The loop runs both spellings. The second run overwrites the first picture, just as the first
// overwrote the planted older one.
TEST_F(SvgCommandTest, DrawsAGraphThatLoadsBesideIt) {
  fs::create_directory(dir_ / "maps");
  writeFile(dir_ / "maps/ring.graph", ringGraph());
  writeFile(dir_ / "maps/ring.graph.svg", "an older picture");
  for (const char* option : {"-S", "--svg"}) {
    ProcessResult result = run({option, "maps/ring.graph"});
    EXPECT_EQ(result.exitCode, 0) << option;
    EXPECT_EQ(result.out,
              kBanner + "maps/ring.graph: picture saved as maps/ring.graph.svg (6 nodes).\n");
    EXPECT_EQ(result.err, "");
  }
  const std::string picture = readFile(dir_ / "maps/ring.graph.svg");
  EXPECT_EQ(picture.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_EQ(count(picture, "<title>#"), 6u) << "one hover title per node";
  EXPECT_EQ(count(picture, "deleted node"), 0u) << "no conversion, no overlay";
  expectWellFormed("maps/ring.graph.svg");
  // Only the graph and its picture remain: no backup or temporary file is left beside them.
  EXPECT_EQ(entries(dir_ / "maps"), (std::vector<std::string>{"ring.graph", "ring.graph.svg"}));
}

// The three cases are a file that does not exist, a PWF file given as a graph, and a graph cut off
// partway.
TEST_F(SvgCommandTest, FilesThatDoNotLoadEndWith254AndNoPicture) {
  writeFile(dir_ / "waypoints.pwf", fixture::pwfFileBytes(fixture::ring(6)));
  const std::string graph = ringGraph();
  // Half the bytes keep the whole header but lose the end of the compressed payload.
  writeFile(dir_ / "cut.graph", graph.substr(0, graph.size() / 2));
  const struct {
    const char* name;
    std::string reason;
  } cases[] = {
      {"missing.graph", "./missing.graph: " + systemReason(ENOENT) + "."},
      {"waypoints.pwf", "Unable to read magic of Graph (filename: 'waypoints.pwf')."},
      {"cut.graph", "Unable to read ULZ data for Graph (filename: 'cut.graph')."},
  };
  for (const auto& c : cases) {
    ProcessResult result = run({"-S", c.name});
    EXPECT_EQ(result.exitCode, 254) << c.name;
    EXPECT_EQ(result.out,
              kBanner + "ERROR: unable to draw " + c.name + ": " + c.reason + "\n");
  }
  // No failed case leaves a picture behind, and missing.graph is still not created.
  EXPECT_EQ(entries(dir_.path()), (std::vector<std::string>{"cut.graph", "waypoints.pwf"}));
}

TEST_F(SvgCommandTest, PictureThatCannotBeWrittenEndsWith254) {
  writeFile(dir_ / "ring.graph", ringGraph());
  // A directory where the picture should go makes opening it fail with EISDIR.
  fs::create_directory(dir_ / "ring.graph.svg");
  ProcessResult result = run({"-S", "ring.graph"});
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(result.out, kBanner +
                            "ERROR: unable to draw ring.graph: Unable to open picture "
                            "ring.graph.svg for writing (" + systemReason(EISDIR) + ").\n");
  // The failed write leaves nothing inside the directory.
  EXPECT_TRUE(fs::is_empty(dir_ / "ring.graph.svg"));
}

TEST_F(SvgCommandTest, ComesAfterInfoAndBeforeCredits) {
  writeFile(dir_ / "ring.graph", ringGraph());
  fs::create_directory(dir_ / "maps");
  // Even with -L and -C also given, the output holds only the drawing line, and no CREDITS.md is
  // written.
  ProcessResult drawn = run({"-L", "maps", "-C", "maps", "-S", "ring.graph"});
  EXPECT_EQ(drawn.exitCode, 0);
  EXPECT_EQ(drawn.out, kBanner + "ring.graph: picture saved as ring.graph.svg (6 nodes).\n");
  EXPECT_FALSE(fs::exists(dir_ / "CREDITS.md"));

  // Removing the picture lets the check at the end prove that the run with -I did not draw.
  fs::remove(dir_ / "ring.graph.svg");
  ProcessResult info = run({"-S", "ring.graph", "-I", "ring.graph"});
  EXPECT_EQ(info.exitCode, 0);
  EXPECT_EQ(info.out.rfind("{\"file\":\"ring.graph\",\"valid\":true", 0), 0u) << info.out;
  EXPECT_FALSE(fs::exists(dir_ / "ring.graph.svg"));
}

TEST_F(SvgCommandTest, SaveSvgDrawsWhatTheConversionTookOut) {
  writeFile(dir_ / "map.pwf", repairedPwf());
  // The picture shows the saved graph and also what the conversion removed: the deleted node and
  // the thinned links.
  ProcessResult result = run({"--save-svg", "-C", "map.pwf"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.out.find("map.graph: File saved (6 nodes).\n\n<-- Ending PWF Conversion\n"),
            std::string::npos)
      << result.out;
  const std::string picture = readFile(dir_ / "map.graph.svg");
  EXPECT_EQ(count(picture, "<title>#"), 6u) << "the nodes of the saved graph";
  // Nodes 0 and 2 are drawn at (20, 1442.2) and (481.9, 1175.6): the dashed
  // path runs between their centres.
  EXPECT_NE(picture.find("<circle cx=\"20\" cy=\"1442.2\" r=\"3\"><title>#0 "), std::string::npos);
  EXPECT_NE(picture.find("<circle cx=\"481.9\" cy=\"1175.6\" r=\"3\"><title>#2 "),
            std::string::npos);
  // The dashed path starts at node 0's centre and steps to node 2's centre.
  EXPECT_NE(picture.find("<path class=\"r\" d=\"M20 1442l462-266"), std::string::npos)
      << "the thinned links, dashed";
  EXPECT_EQ(count(picture, "<title>deleted node 6</title>"), 1u) << "the deleted node's cross";
  EXPECT_NE(picture.find("removed by thinning"), std::string::npos) << "the legend tells";
  expectWellFormed("map.graph.svg");
}

TEST_F(SvgCommandTest, SaveSvgInADirectoryConversionDrawsEveryGraphSaved) {
  fs::create_directory(dir_ / "maps");
  writeFile(dir_ / "maps/a.pwf", repairedPwf());
  writeFile(dir_ / "maps/b.pwf", fixture::pwfFileBytes(fixture::ring(6)));
  writeFile(dir_ / "maps/c.pwf", "not a waypoint file");
  // Converting a directory writes the graphs and pictures into maps/graph. c.pwf fails, but a and
  // b are still converted and drawn.
  ProcessResult result = run({"--save-svg", "-C", "maps"});
  EXPECT_EQ(result.exitCode, 254) << "c.pwf is no waypoint file";
  EXPECT_EQ(entries(dir_ / "maps/graph"),
            (std::vector<std::string>{"a.graph", "a.graph.svg", "b.graph", "b.graph.svg"}));
  expectWellFormed("maps/graph/a.graph.svg");
  expectWellFormed("maps/graph/b.graph.svg");
}

// The graph counts as saved; the picture asked for is missing, so the file
// fails the run. A directory in the picture's place is left alone.
TEST_F(SvgCommandTest, ConversionWhosePictureFailsStillCountsTheGraphSaved) {
  writeFile(dir_ / "map.pwf", repairedPwf());
  fs::create_directory(dir_ / "map.graph.svg");
  // The same file is counted once as saved and once as failed.
  ProcessResult result = run({"--save-svg", "-C", "map.pwf"});
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_NE(result.out.find("map.graph: File saved (6 nodes).\n"
                            "map.graph: Unable to open picture map.graph.svg for writing (" +
                            systemReason(EISDIR) + ").\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("Saved: 1\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Failed: 1\n"), std::string::npos) << result.out;
  EXPECT_TRUE(fs::is_regular_file(dir_ / "map.graph"));
  EXPECT_TRUE(fs::is_directory(dir_ / "map.graph.svg"));
}

}  // namespace

namespace {

// The README shows pictures kept in docs/; they must be what this build draws
// of the sample data. Redraw them with docs/make_pictures.sh build/nodix.
TEST(ReadmePictures, AreWhatTheToolDrawsOfTheSampleData) {
  TempDir drawn;
  const std::string docs = std::string(NODIX_SOURCE_DIR) + "/docs";
  ProcessResult result =
      runProcess("/bin/sh", {docs + "/make_pictures.sh", nodixBinary(), drawn.str()}, "",
                 drawn.str());
  // ASSERT stops the test here, so no pictures are read when the script failed.
  ASSERT_EQ(result.exitCode, 0) << result.err;
  for (const char* name : {"sample.graph.svg", "needs-repair.graph.svg"}) {
    // EXPECT_TRUE on == keeps a mismatch from printing both whole pictures; only the message below
    // is shown.
    EXPECT_TRUE(readFile(drawn / name) == readFile(fs::path(docs) / name))
        << "docs/" << name << " is stale: run docs/make_pictures.sh build/nodix";
  }
}

}  // namespace
