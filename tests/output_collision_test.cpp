// Two inputs of one run that would write the same output: the first in order
// is converted, each later one is refused with a line naming both inputs and
// the output, and counts as a failure; the same at any number of jobs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/waypoint_files.h"

namespace fs = std::filesystem;

namespace {

struct CollisionCase {
  std::string what;
  // Files to make: the first of each pair writes the output, the second is
  // refused; PWF files are rings of 8 and 12 nodes, graph files of 7 and 9.
  std::vector<std::string> files;
  std::vector<std::string> args;
  std::string refusal;
  // The output, and the node count it must hold: the first input's.
  std::string output;
  int nodes;
  int failed;
};

void makeInput(const fs::path& path, int nodes) {
  fs::create_directories(path.parent_path());
  if (path.extension() == ".graph") {
    writeFile(path, fixture::graphFileBytes(fixture::ring(nodes), "Mapper Joe"));
  } else {
    writeFile(path, fixture::pwfFileBytes(fixture::ring(nodes)));
  }
}

// The node count of a graph file, or of a PWF file converted back to a graph.
std::string infoOf(const fs::path& dir, const std::string& file) {
  return runNodix({"-I", file}, dir.string()).out;
}

TEST(OutputCollision, TheFirstInputWritesAndEveryLaterOneIsRefused) {
  const std::vector<CollisionCase> cases = {
      {"several names with -o",
       {"dupA/level.pwf", "dupB/level.pwf"},
       {"-o", "out", "-C", "dupA/level.pwf", "dupB/level.pwf"},
       "ERROR: dupB/level.pwf not converted: out/level.graph is already written from "
       "dupA/level.pwf.\n",
       "out/level.graph", 8, 1},
      {"one name twice, spelt two ways",
       {"maps/x.pwf"},
       {"-C", "maps/x.pwf", "maps/../maps//x.pwf"},
       "ERROR: maps/../maps//x.pwf not converted: maps/../maps//x.graph is already written from "
       "maps/x.pwf.\n",
       "maps/x.graph", 8, 1},
      {"two directories with -o",
       {"dA/m.pwf", "dB/m.pwf", "dA/only-a.pwf"},
       {"-o", "out", "-C", "dA", "dB"},
       "ERROR: dB/m.pwf not converted: out/graph/m.graph is already written from dA/m.pwf.\n",
       "out/graph/m.graph", 8, 1},
      {"a.pwf beside a.ewp (the .ewp comes first in name order)",
       {"d/a.ewp", "d/a.pwf"},
       {"-C", "d"},
       "ERROR: d/a.pwf not converted: d/graph/a.graph is already written from d/a.ewp.\n",
       "d/graph/a.graph", 8, 1},
      {"pwf.graph and graph.graph in the second pass",
       {"d/graph.graph", "d/pwf.graph"},
       {"-C", "d"},
       "ERROR: d/pwf.graph not converted: d/pwf/pwf.pwf is already written from "
       "d/graph.graph.\n",
       "d/pwf/pwf.pwf", 7, 1},
  };
  for (const CollisionCase& c : cases) {
    for (const char* jobs : {"-j1", "-j8"}) {
      SCOPED_TRACE(c.what + " " + jobs);
      TempDir dir;
      for (size_t i = 0; i < c.files.size(); ++i) {
        const bool graph = fs::path(c.files[i]).extension() == ".graph";
        makeInput(dir / c.files[i], graph ? (i == 0 ? 7 : 9) : (i == 0 ? 8 : 12));
      }
      std::vector<std::string> args = {jobs};
      args.insert(args.end(), c.args.begin(), c.args.end());
      ProcessResult run = runNodix(args, dir.str());
      EXPECT_EQ(run.exitCode, 254);
      EXPECT_NE(run.out.find(c.refusal), std::string::npos) << run.out;
      // Only PWF conversions print a summary; it counts the refusal.
      if (fs::path(c.output).extension() == ".graph") {
        EXPECT_NE(run.out.find("Failed: " + std::to_string(c.failed) + "\n"), std::string::npos)
            << run.out;
        EXPECT_NE(infoOf(dir.path(), c.output).find("\"length\":" + std::to_string(c.nodes)),
                  std::string::npos);
      } else {
        // A PWF file is converted back to read its node count.
        ProcessResult back = runNodix({"-o", "back", "-C", c.output}, dir.str());
        EXPECT_EQ(back.exitCode, 0) << back.out;
        EXPECT_NE(infoOf(dir.path(), "back/pwf.graph").find("\"length\":" +
                                                            std::to_string(c.nodes)),
                  std::string::npos);
      }
    }
  }
}

// Scripts get the refusal as a JSON line of its own, and the same count.
TEST(OutputCollision, JsonNamesTheRefusedInputTheOutputAndTheEarlierInput) {
  TempDir dir;
  makeInput(dir / "d/a.ewp", 8);
  makeInput(dir / "d/a.pwf", 12);
  ProcessResult run = runNodix({"--json", "-C", "d"}, dir.str());
  EXPECT_EQ(run.exitCode, 254);
  EXPECT_NE(run.out.find("{\"input\":\"d/a.pwf\",\"output\":\"d/graph/a.graph\",\"outcome\":"
                         "\"duplicate_output\",\"nodesRead\":0,\"nodesSaved\":0,"
                         "\"linksRemoved\":0,\"nodesDeleted\":0,\"reason\":\"d/graph/a.graph is "
                         "already written from d/a.ewp\"}\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"processed\":1,"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"failed\":1}}"), std::string::npos) << run.out;
}

}  // namespace
