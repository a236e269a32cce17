// Viewer pages made by the real binary: -H on graph files, --save-html on
// conversions, and pages that cannot be written. What the page does in a
// browser is tested by tests/browser/viewer_test.mjs.
#include <gtest/gtest.h>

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

// Needs a repair (a link out of range) that thins links; node 6 is linked by
// nobody, so the repair deletes it.
std::string repairedPwf() {
  std::vector<Node> nodes = fixture::detourGraph(true);
  nodes[4].links[7].index = -5;
  nodes.push_back(fixture::makeNode(6, 900, 800));
  return fixture::pwfFileBytes(nodes);
}

class HtmlCommandTest : public ::testing::Test {
 protected:
  ProcessResult run(const std::vector<std::string>& args) { return runNodix(args, dir_.str()); }

  // The page's graph data, read by Python's JSON parser; empty when python3
  // is missing.
  std::string dataAsPythonSeesIt(const std::string& page, const std::string& expression) {
    const std::string python = findProgram("python3");
    if (python.empty()) return "";
    const std::string script =
        "import json, re, sys\n"
        "page = open(sys.argv[1], encoding='utf-8').read()\n"
        "data = json.loads(re.search(r'<script type=\"application/json\" id=\"graph\">(.*?)"
        "</script>', page, re.S).group(1))\n"
        "print(" + expression + ")\n";
    ProcessResult result = runProcess(python, {"-c", script, page}, "", dir_.str());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
  }

  TempDir dir_;
};

TEST_F(HtmlCommandTest, WritesTheViewerOfAGraphBesideIt) {
  fs::create_directory(dir_ / "maps");
  writeFile(dir_ / "maps/ring.graph", fixture::graphFileBytes(fixture::ring(6), "Mapper Joe"));
  for (const char* option : {"-H", "--html"}) {
    ProcessResult result = run({option, "maps/ring.graph"});
    EXPECT_EQ(result.exitCode, 0) << option;
    EXPECT_EQ(result.out,
              kBanner + "maps/ring.graph: viewer saved as maps/ring.graph.html (6 nodes).\n");
    EXPECT_EQ(result.err, "");
  }
  const std::string page = readFile(dir_ / "maps/ring.graph.html");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  const std::string seen = dataAsPythonSeesIt(
      "maps/ring.graph.html", "data['file'], data['author'], len(data['nodes']), data['changes']");
  if (!seen.empty()) {
    EXPECT_EQ(seen, "ring.graph Mapper Joe 6 None\n");
  }
}

TEST_F(HtmlCommandTest, AGraphThatDoesNotLoadOrAPageThatCannotBeWrittenEndsWith254) {
  writeFile(dir_ / "ring.graph", fixture::graphFileBytes(fixture::ring(6), "Mapper Joe"));
  fs::create_directory(dir_ / "ring.graph.html");
  ProcessResult result = run({"-H", "ring.graph", "missing.graph"});
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(result.out, kBanner +
                            "ERROR: unable to draw ring.graph: Unable to open viewer "
                            "ring.graph.html for writing (" + systemReason(EISDIR) + ").\n" +
                            "ERROR: unable to draw missing.graph: ./missing.graph: " +
                            systemReason(ENOENT) + ".\n");
  EXPECT_TRUE(fs::is_empty(dir_ / "ring.graph.html"));
  EXPECT_FALSE(fs::exists(dir_ / "missing.graph.html"));
}

TEST_F(HtmlCommandTest, SaveHtmlCarriesWhatTheConversionChanged) {
  writeFile(dir_ / "map.pwf", repairedPwf());
  ProcessResult result = run({"--save-html", "--save-svg", "-C", "map.pwf"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_TRUE(fs::is_regular_file(dir_ / "map.graph.svg"));
  const std::string seen = dataAsPythonSeesIt(
      "map.graph.html",
      "len(data['nodes']), [d[0] for d in data['changes']['deletedNodes']], "
      "len(data['changes']['removedLinks']) > 0");
  if (!seen.empty()) {
    EXPECT_EQ(seen, "6 [6] True\n");
  }
}

// The page asked for is missing, so the file fails the run, but its graph
// was written and counts as saved.
TEST_F(HtmlCommandTest, AConversionWhosePageFailsStillCountsTheGraphSaved) {
  writeFile(dir_ / "map.pwf", repairedPwf());
  fs::create_directory(dir_ / "map.graph.html");
  ProcessResult result = run({"--save-html", "-C", "map.pwf"});
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_NE(result.out.find("map.graph: Unable to open viewer map.graph.html for writing (" +
                            systemReason(EISDIR) + ").\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("Saved: 1\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Failed: 1\n"), std::string::npos) << result.out;
}

}  // namespace
