/*
 * Tests both conversion directions end to end on real files. Each test writes a PWF or graph file
 * into a temporary directory of its own and runs the conversion through the fixture. It then
 * checks the outcome, the node counts, the recorded steps and messages, and the bytes or graph
 * read back. The fixture makes that directory current, so every relative path resolves inside it,
 * and turns camp-direction fixing off unless a test asks for it.
 */
#include "convert/conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "convert/file_names.h"
#include "draw/graph_svg.h"
#include "draw/graph_svg_file.h"
#include "graph/graph_file.h"
#include "tests/support/system_reason.h"
#include "tests/support/temp_dir.h"
#include "tests/support/waypoint_files.h"

namespace fs = std::filesystem;

namespace {

using Outcome = ConversionOutcome;
using Step = ConversionStep;
using Steps = std::vector<ConversionStep>;
using Pairs = std::vector<std::pair<int, int>>;

// The temporary ofstream is destroyed at the end of the statement, so the file is flushed and
// closed before any later line reads it.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened yields no characters, so the result is then an empty string.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Reduces removed links to (from, to) pairs, so that a whole list can be compared with one
// EXPECT_EQ.
Pairs pairsOf(const std::vector<RemovedLink>& links) {
  Pairs pairs;
  for (const RemovedLink& link : links) pairs.push_back({link.from, link.to});
  return pairs;
}

// Works in a fresh directory of its own and records what the conversion
// reports.
class ConversionTest : public ::testing::Test {
 protected:
  // Changing the process's current directory makes every relative path in a test land in the
  // temporary directory. Camp points are kept as read unless a test turns the fixing on.
  void SetUp() override {
    start_ = fs::current_path();
    fs::current_path(dir_);
    settings_.fixCampDirections = false;
  }

  // Runs before the fixture's members are destroyed, so the old directory is current again by the
  // time TempDir goes away.
  void TearDown() override {
    fs::current_path(start_);
  }

  ConversionResult toGraph(const std::string& pwfPath, const std::string& outputDirectory = ".") {
    // Clearing first makes steps() and messages() describe only this call. graph_ itself is reused
    // as the work area across calls.
    events_.clear();
    return convertPwfToGraph(graph_, pwfPath, outputDirectory, settings_, events_);
  }

  ConversionResult toPwf(const std::string& graphPath, const std::string& outputDirectory) {
    events_.clear();
    return convertGraphToPwf(graph_, graphPath, outputDirectory, events_);
  }

  bool logged(const std::string& text) const {
    for (const std::string& message : events_.messages()) {
      // Matches a substring of any recorded message, not a whole message.
      if (message.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Loads a graph file the conversion wrote into a graph of its own.
  Graph loadWritten(const std::string& name) {
    Graph written;
    DiagnosticList ignored;
    // A failed load is a non-fatal failure naming the file, and the graph is returned whatever the
    // load did.
    EXPECT_TRUE(loadGraphFile(written, ".", name.c_str(), "Graph", ignored).ok()) << name;
    return written;
  }

  Graph graph_;
  ConversionSettings settings_;
  RecordedConversion events_;
  TempDir temp_;
  // temp_ is declared above dir_, so it is built first and its path exists when dir_ is
  // initialised.
  const fs::path dir_ = temp_.path();
  fs::path start_;
};

// A link to a position beyond the array: one repair clears it.
std::vector<Node> needsRepair(int count) {
  std::vector<Node> nodes = fixture::ring(count);
  // Slot 7 of node 1 now points at index 99, outside the ring. The check's first message,
  // "Waypoint 1 - Pathindex 99 out of Range!", names this link.
  nodes[1].links[7].index = 99;
  nodes[1].links[7].distance = 50;
  return nodes;
}

std::vector<Node> twoIsolatedNodes() {
  // Neither node links to the other; the tests expect this graph to end as RepairFailed with "the
  // repair removed every node".
  return {fixture::makeNode(0, 0, 0), fixture::makeNode(1, 100, 0)};
}

fixture::PwfHeaderFields headerWith(int32_t version, int32_t count = -1) {
  // Only version and count are set; every other header field keeps its fixture default.
  fixture::PwfHeaderFields fields;
  fields.version = version;
  fields.count = count;
  return fields;
}

TEST_F(ConversionTest, EveryOutcomeWithItsStepsAndCounts) {
  using fixture::pwfFileBytes;
  struct Case {
    const char* name;
    std::string bytes;      // content of the input; empty: no input file at all
    const char* outputDir;  // "out" is created, anything else is missing
    Outcome outcome;
    Steps steps;
    int nodesRead;
    int nodesSaved;
    bool graphWritten;
  };
  // good is what a consistent graph reports with thinning on; repaired is what a graph reports
  // when it fails the check and then passes after repair.
  const Steps good = {Step::Opened, Step::FoundConsistent, Step::ThinningStarted};
  const Steps repaired = {Step::Opened, Step::RepairStarted, Step::Repaired};
  // Every case uses the input map.pwf, so output is always map.graph. The 5-node case is written
  // yet reports nodesSaved 0, since a confirmed read-back needs more than 5 nodes.
  const std::vector<Case> cases = {
      {"unopenable", "", "out", Outcome::PwfNotOpened, {}, 0, 0, false},
      {"not a PWF file", "just some notes\n", "out", Outcome::NotAPwfFile, {}, 0, 0, false},
      {"version 6", pwfFileBytes(fixture::ring(6), headerWith(6)), "out", Outcome::NotAPwfFile,
       {}, 0, 0, false},
      {"count 0", pwfFileBytes({}, headerWith(7, 0)), "out", Outcome::NotAPwfFile, {}, 0, 0,
       false},
      // A negative count reads no record and loads "successfully" with no nodes.
      {"negative count", pwfFileBytes({}, headerWith(7, -2)), "out", Outcome::NotAPwfFile, {},
       0, 0, false},
      {"consistent, 6 nodes", pwfFileBytes(fixture::ring(6)), "out", Outcome::GoodSaved, good, 6,
       6, true},
      {"consistent, 5 nodes", pwfFileBytes(fixture::ring(5)), "out", Outcome::GoodNotConfirmed,
       good, 5, 0, true},
      {"consistent, save fails", pwfFileBytes(fixture::ring(6)), "missing",
       Outcome::GoodSaveFailed, good, 6, 0, false},
      {"repaired", pwfFileBytes(needsRepair(6)), "out", Outcome::RepairedSaved, repaired, 6, 6,
       true},
      {"repaired, save fails", pwfFileBytes(needsRepair(6)), "missing",
       Outcome::RepairedSaveFailed, repaired, 6, 0, false},
      {"beyond repair", pwfFileBytes(twoIsolatedNodes()), "out", Outcome::RepairFailed,
       {Step::Opened, Step::RepairStarted}, 2, 0, false},
  };
  fs::create_directory("out");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the last case's input and output means an empty-bytes case truly has no input, and
    // graphWritten sees only this case's file.
    fs::remove("map.pwf");
    fs::remove("out/map.graph");
    if (!c.bytes.empty()) writeBytes("map.pwf", c.bytes);

    const ConversionResult result = toGraph("map.pwf", c.outputDir);

    EXPECT_EQ(result.input, "map.pwf");
    EXPECT_EQ(result.output, "map.graph");
    EXPECT_EQ(result.outputDirectory, c.outputDir);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(events_.steps(), c.steps);
    EXPECT_EQ(result.nodesRead, c.nodesRead);
    EXPECT_EQ(result.nodesSaved, c.nodesSaved);
    // Only the two saved outcomes leave failureReason empty; every other outcome, GoodNotConfirmed
    // included, must give a reason.
    const bool succeeded = c.outcome == Outcome::GoodSaved || c.outcome == Outcome::RepairedSaved;
    EXPECT_EQ(result.failureReason.empty(), succeeded) << result.failureReason;
    EXPECT_EQ(fs::exists("out/map.graph"), c.graphWritten);
  }
}

TEST_F(ConversionTest, FailureReasonsSayWhy) {
  writeBytes("old.pwf", fixture::pwfFileBytes(fixture::ring(6), headerWith(6)));
  EXPECT_EQ(toGraph("old.pwf").failureReason, "not a PWF version 7 file");
  const ConversionResult unopened = toGraph("missing.pwf");
  // missingReason() is the system's text for the ENOENT that the next line checks.
  EXPECT_EQ(unopened.failureReason, "unable to open missing.pwf: " + missingReason());
  EXPECT_EQ(unopened.failure.systemError(), ENOENT);
  EXPECT_EQ(unopened.systemReason, missingReason());
  // The loader's words reach the caller: no later step replaces them.
  writeBytes("cut.pwf", fixture::pwfFileBytes(fixture::ring(6)).substr(0, 80 + 204 * 2 + 100));
  EXPECT_EQ(toGraph("cut.pwf").failureReason, "the file ends inside a node record");
  writeBytes("five.pwf", fixture::pwfFileBytes(fixture::ring(5)));
  EXPECT_EQ(toGraph("five.pwf").failureReason, "only 5 nodes; more than 5 are needed");
  writeBytes("map.pwf", fixture::pwfFileBytes(needsRepair(6)));
  // The console keeps the system's word on the file; the reason says which
  // directory is not there, and asking leaves it not there.
  const ConversionResult unsaved = toGraph("map.pwf", "missing");
  EXPECT_EQ(unsaved.failureReason, "the directory missing does not exist: " + missingReason());
  EXPECT_EQ(unsaved.systemReason, missingReason());
  EXPECT_FALSE(fs::exists("missing"));
#ifndef _WIN32
  // POSIX only. A dangling symlink as the parent makes the save fail with ENOENT, and what() names
  // the link, not a missing directory.
  fs::create_symlink("nowhere", "dangling");
  const ConversionResult linked = toGraph("map.pwf", "dangling/graph");
  EXPECT_EQ(linked.outcome, Outcome::RepairedSaveFailed);
  EXPECT_EQ(linked.failure.what(), "the link dangling points to a missing target");
  EXPECT_EQ(linked.failure.systemError(), ENOENT);
  EXPECT_EQ(linked.systemReason, missingReason());
#endif
  writeBytes("isolated.pwf", fixture::pwfFileBytes(twoIsolatedNodes()));
  EXPECT_EQ(toGraph("isolated.pwf").failureReason, "the repair removed every node");
  // Every number off by one: each pass mends one, and 70 need more passes
  // than a conversion has.
  std::vector<Node> renumbered = fixture::ring(70);
  // (number + 1) % 70 shifts each number by one and wraps the last, so node 69 becomes 0 and no
  // node keeps its own number.
  for (Node& node : renumbered) node.number = (node.number + 1) % 70;
  writeBytes("renumbered.pwf", fixture::pwfFileBytes(renumbered));
  EXPECT_EQ(toGraph("renumbered.pwf").failureReason, "the repair ran out of check passes");
}

// Steps and diagnostics arrive in the order they happen, so that a caller can
// show them interleaved exactly as they were.
TEST_F(ConversionTest, StepsAndDiagnosticsComeInTheOrderTheyHappen) {
  writeBytes("map.pwf", fixture::pwfFileBytes(needsRepair(6)));
  toGraph("map.pwf");
  std::vector<std::string> order;
  // Runs of diagnostics collapse to one marker, so only the interleaving is checked, not how many
  // messages there are. Step numbers are enum positions: 0 is Opened, 3 is RepairStarted and 4 is
  // Repaired.
  for (const RecordedConversion::Entry& entry : events_.entries()) {
    if (entry.isStep) {
      order.push_back("step " + std::to_string(static_cast<int>(entry.step)));
    } else if (order.empty() || order.back() != "diagnostics") {
      order.push_back("diagnostics");
    }
  }
  // Opened, the failed check, RepairStarted, the repairs, Repaired, save and reload.
  EXPECT_EQ(order, (std::vector<std::string>{"step 0", "diagnostics", "step 3", "diagnostics",
                                             "step 4", "diagnostics"}));
  const std::vector<std::string> messages = events_.messages();
  EXPECT_EQ(messages.front(), "Waypoint 1 - Pathindex 99 out of Range!");
  // The last two messages come from saving map.graph and from reading it back.
  EXPECT_EQ(messages[messages.size() - 2], "Successfully saved Bots map.graph data.");
  EXPECT_EQ(messages.back(), "Successfully loaded Bots Graph data (6/0.00MB).");

  RecordedConversion copy;
  // Every step is replayed with a default result; both lists must arrive unchanged.
  events_.replay(copy, ConversionResult());
  EXPECT_EQ(copy.steps(), events_.steps());
  EXPECT_EQ(copy.messages(), events_.messages());
}

// A recording for a run without a log keeps the steps alone; the repair and
// its result do not depend on the findings being kept.
TEST_F(ConversionTest, RecordingThatKeepsNoFindingsGetsTheSameResult) {
  writeBytes("map.pwf", fixture::pwfFileBytes(needsRepair(6)));
  const ConversionResult kept = toGraph("map.pwf");
  const std::vector<ConversionStep> steps = events_.steps();
  const std::string bytes = readBytes("map.graph");
  events_.clear();
  // Only warnings pass the filter. This repair writes none, so every message is dropped.
  events_.keepOnly([](const char* level) { return std::string(level) == kLevelWarning; });
  const ConversionResult dropped = toGraph("map.pwf");
  EXPECT_EQ(dropped.outcome, kept.outcome);
  EXPECT_EQ(events_.steps(), steps);
  EXPECT_TRUE(events_.messages().empty());
  // Identical bytes show the written graph does not depend on which findings were kept.
  EXPECT_EQ(readBytes("map.graph"), bytes);
}

TEST_F(ConversionTest, RepairThatShrinksTheGraphRecordsTheDeletedNode) {
  // Node 3 is linked by nobody and links nowhere: the repair deletes it.
  std::vector<Node> nodes = fixture::ring(3);
  nodes.push_back(fixture::makeNode(3, 900, 800));
  writeBytes("shrink.pwf", fixture::pwfFileBytes(nodes));
  const ConversionResult result = toGraph("shrink.pwf");
  EXPECT_EQ(result.outcome, Outcome::RepairedSaved);
  EXPECT_EQ(result.nodesRead, 4);
  EXPECT_EQ(result.nodesSaved, 3);
  // The deleted node is reported by its index as read and its position, so it can be drawn
  // although the saved graph no longer has it.
  ASSERT_EQ(result.deletedNodes.size(), 1u);
  EXPECT_EQ(result.deletedNodes[0].index, 3);
  EXPECT_EQ(result.deletedNodes[0].origin.x, 900.0f);
  EXPECT_EQ(result.deletedNodes[0].origin.y, 800.0f);
  EXPECT_EQ(loadWritten("shrink.graph").nodes.size(), 3u);
}

TEST_F(ConversionTest, SavedGraphCarriesOptionsAndAuthor) {
  fixture::PwfHeaderFields fields;
  fields.author = "Mapper Joe";
  writeBytes("good.pwf", fixture::pwfFileBytes(fixture::ring(6), fields));
  writeBytes("fixed.pwf", fixture::pwfFileBytes(needsRepair(6), fields));
  toGraph("good.pwf");
  toGraph("fixed.pwf");

  Graph good = loadWritten("good.graph");
  // A graph saved as read and one saved after repair carry different option values; both are
  // pinned here.
  EXPECT_EQ(good.header.options, 0x48);
  EXPECT_EQ(good.author, "Mapper Joe");
  Graph repaired = loadWritten("fixed.graph");
  EXPECT_EQ(repaired.header.options, 0x68);
  EXPECT_EQ(repaired.author, "Mapper Joe");
  // The repair cleared the out-of-range link to 99.
  EXPECT_FALSE(fixture::hasLink(repaired.nodes[1], 99));
}

TEST_F(ConversionTest, ThinningOfAConsistentGraphFollowsTheSetting) {
  writeBytes("detour.pwf", fixture::pwfFileBytes(fixture::detourGraph(true)));

  settings_.removeUselessConnections = false;
  ConversionResult kept = toGraph("detour.pwf");
  EXPECT_TRUE(fixture::hasLink(loadWritten("detour.graph").nodes[0], 2));
  // With thinning off the steps stop at FoundConsistent; ThinningStarted is reported only when
  // thinning runs.
  EXPECT_EQ(events_.steps(), (Steps{Step::Opened, Step::FoundConsistent}));
  EXPECT_TRUE(kept.removedLinks.empty());

  settings_.removeUselessConnections = true;
  ConversionResult thinned = toGraph("detour.pwf");
  Graph written = loadWritten("detour.graph");
  EXPECT_FALSE(fixture::hasLink(written.nodes[0], 2));
  EXPECT_FALSE(fixture::hasLink(written.nodes[2], 0));
  EXPECT_TRUE(fixture::hasLink(written.nodes[2], 1));
  // Both directions of the shortcut go, 0 to 2 and 2 to 0, while node 2 keeps its link to node 1.
  EXPECT_EQ(pairsOf(thinned.removedLinks), (Pairs{{0, 2}, {2, 0}}));
}

TEST_F(ConversionTest, ThinningThatWouldCutANodeOffKeepsTheGraphAsRead) {
  writeBytes("fragile.pwf", fixture::pwfFileBytes(fixture::detourGraph(false)));
  const ConversionResult result = toGraph("fragile.pwf");

  Graph written = loadWritten("fragile.graph");
  ASSERT_EQ(written.nodes.size(), 6u);
  EXPECT_TRUE(fixture::hasLink(written.nodes[0], 2));
  EXPECT_TRUE(fixture::hasLink(written.nodes[2], 0));
  // The unthinned graph still counts as GoodSaved; the refusal shows only as an empty removedLinks
  // and a log line.
  EXPECT_EQ(result.outcome, Outcome::GoodSaved);
  EXPECT_TRUE(result.removedLinks.empty());
  EXPECT_TRUE(logged("Removing useless connections made fragile.graph inconsistent"));
}

TEST_F(ConversionTest, RepairedGraphIsAlwaysThinned) {
  std::vector<Node> nodes = fixture::detourGraph(true);
  // With an out-of-range link the graph must be repaired, and thinning then runs even though the
  // setting is off.
  nodes[4].links[7].index = -5;  // out of range: needs a repair
  writeBytes("both.pwf", fixture::pwfFileBytes(nodes));
  settings_.removeUselessConnections = false;
  const ConversionResult result = toGraph("both.pwf");
  EXPECT_EQ(result.outcome, Outcome::RepairedSaved);
  EXPECT_FALSE(fixture::hasLink(loadWritten("both.graph").nodes[0], 2));
  EXPECT_EQ(pairsOf(result.removedLinks), (Pairs{{0, 2}, {2, 0}}));
}

TEST_F(ConversionTest, RemovedLinksFollowTheNodesTheRepairDeletesLater) {
  // Thinning cuts 0 -> 2 and 2 -> 0, which leaves node 2 alone; the second
  // repair round deletes it. The saved graph has no node 2 for those two
  // links to name, so the record drops them.
  std::vector<Node> nodes = fixture::detourGraph(false);
  nodes[4].links[7].index = -5;
  writeBytes("cut.pwf", fixture::pwfFileBytes(nodes));
  const ConversionResult result = toGraph("cut.pwf");
  EXPECT_EQ(result.outcome, Outcome::RepairedSaved);
  // Six nodes as read, the size fragile.graph shows, less the deleted node 2 gives 5.
  EXPECT_EQ(result.nodesSaved, 5);
  ASSERT_EQ(result.deletedNodes.size(), 1u);
  EXPECT_EQ(result.deletedNodes[0].index, 2);
  EXPECT_TRUE(result.removedLinks.empty());
}

TEST_F(ConversionTest, JsonCompanionFollowsTheSetting) {
  writeBytes("map.pwf", fixture::pwfFileBytes(fixture::ring(6)));
  toGraph("map.pwf");
  // The companion is off by default.
  EXPECT_FALSE(fs::exists("map.graph.json"));
  settings_.writeJson = true;
  toGraph("map.pwf");
  EXPECT_TRUE(fs::exists("map.graph.json"));
}

// Thinning cuts 0 -> 2 and 2 -> 0; node 6 is linked by nobody and deleted.
std::vector<Node> thinnedAndShrunk() {
  std::vector<Node> nodes = fixture::detourGraph(true);
  nodes[4].links[7].index = -5;
  // It takes index 6, right after the six nodes of detourGraph.
  nodes.push_back(fixture::makeNode(6, 900, 800));
  return nodes;
}

TEST_F(ConversionTest, PictureShowsTheSavedGraphWithWhatTheConversionTookOut) {
  writeBytes("map.pwf", fixture::pwfFileBytes(thinnedAndShrunk()));
  toGraph("map.pwf");
  // With the setting off, no picture is written.
  EXPECT_FALSE(fs::exists("map.graph.svg"));

  settings_.writeSvg = true;
  const ConversionResult result = toGraph("map.pwf");
  ASSERT_EQ(result.outcome, Outcome::RepairedSaved);
  EXPECT_EQ(result.pictureFailure, "");
  ASSERT_EQ(pairsOf(result.removedLinks), (Pairs{{0, 2}, {2, 0}}));
  ASSERT_EQ(result.deletedNodes.size(), 1u);

  SvgOverlay changes;
  changes.removedLinks = {{0, 2}, {2, 0}};
  // The overlay expected from this run: the deleted node with its index and position as read, and
  // node 4's link to -5 that the repair cleared.
  changes.deletedNodes = {{6, {900.0f, 800.0f, 0.0f}, 6}};
  changes.repairedLinks = {{4, -5, false}};
  const Graph saved = loadWritten("map.graph");
  std::string expected;
  // Renders the expected SVG in memory with the same writer over the graph read back, so the file
  // must match byte for byte.
  writeGraphSvg(saved.nodes, &changes, SvgCaption{"map.graph", saved.author},
                [&](const char* data, size_t size) {
                  expected.append(data, size);
                  return true;
                });
  const std::string picture = readBytes("map.graph.svg");
  EXPECT_EQ(picture, expected);
  EXPECT_NE(picture.find("<path class=\"r\""), std::string::npos);
  EXPECT_NE(picture.find("<title>deleted node 6 (number as read) "), std::string::npos);
  EXPECT_NE(picture.find("<title>link of #4 to missing node -5 cleared by repair</title>"),
            std::string::npos);
}

TEST_F(ConversionTest, PictureThatCannotBeWrittenLeavesTheOutcomeAlone) {
  writeBytes("map.pwf", fixture::pwfFileBytes(thinnedAndShrunk()));
  // A directory in the picture's place makes opening the picture fail, while the graph still
  // saves.
  fs::create_directory("map.graph.svg");
  settings_.writeSvg = true;
  const ConversionResult result = toGraph("map.pwf");
  EXPECT_EQ(result.outcome, Outcome::RepairedSaved);
  EXPECT_EQ(result.failureReason, "");
  // The reason in parentheses is the platform's own text.
  const std::string said = "Unable to open picture map.graph.svg for writing (";
  EXPECT_EQ(result.pictureFailure.rfind(said, 0), 0u) << result.pictureFailure;
  // pictureFailure is the picture Status in words. failure stays success, and the graph keeps 6
  // nodes: the 7 read less the deleted node 6.
  EXPECT_EQ(pictureFailureText(result.picture), result.pictureFailure);
  EXPECT_TRUE(result.failure.ok());
  EXPECT_TRUE(logged(said));
  EXPECT_EQ(loadWritten("map.graph").nodes.size(), 6u);
}

TEST_F(ConversionTest, CampDirectionsFollowTheSetting) {
  // Camp points straight ahead and straight behind a standing node.
  std::vector<Node> nodes = fixture::ring(6);
  // The start point is 100 units ahead along x and the end point 100 units behind.
  nodes[0].start = Vec3{nodes[0].origin.x + 100.0f, nodes[0].origin.y, 0.0f};
  nodes[0].end = Vec3{nodes[0].origin.x - 100.0f, nodes[0].origin.y, 0.0f};
  writeBytes("camp.pwf", fixture::pwfFileBytes(nodes));

  toGraph("camp.pwf");
  // With fixing off, the camp point is written as read.
  EXPECT_EQ(loadWritten("camp.graph").nodes[0].start.x, nodes[0].start.x);

  settings_.fixCampDirections = true;
  toGraph("camp.pwf");
  const Node angles = loadWritten("camp.graph").nodes[0];
  // With fixing on, both points become angles sharing one x; y is 0 for the point ahead and -180
  // for the one behind.
  EXPECT_EQ(angles.start.x, 9.64599609375f);
  EXPECT_EQ(angles.start.y, 0.0f);
  EXPECT_EQ(angles.end.x, 9.64599609375f);
  EXPECT_EQ(angles.end.y, -180.0f);
}

TEST_F(ConversionTest, PwfDirectoryPathKeepsItsDots) {
  fs::create_directory("my.maps");
  writeBytes("my.maps/townpwf", fixture::pwfFileBytes(fixture::ring(6)));
  // The output name comes from the file's own name; the dot in "my.maps" must not be read as an
  // extension.
  toGraph("my.maps/townpwf");
  EXPECT_TRUE(fs::exists("my.maps/townpwf.graph"));
  EXPECT_FALSE(fs::exists("my.graph"));
}

TEST_F(ConversionTest, GraphToPwfOutcomes) {
  std::vector<Node> nodes = fixture::ring(6);
  writeBytes("six.graph", fixture::graphFileBytes(nodes, "Mapper Joe"));
  writeBytes("broken.graph", "OVRO but nothing else");
  // 1025 nodes is one more than the 1024 a PWF file holds.
  writeBytes("big.graph", fixture::graphFileBytes(fixture::ring(1025), "", 0x08));
  fs::create_directory("pwf");
  // A marker, swapped in the comparison below for the message built from the platform's own text.
  const std::string kMissing = "(the reason a missing directory is given)";
  struct Case {
    const char* graph;
    const char* outputDir;
    Outcome outcome;
    int nodesRead;
    std::string reason;
  };
  const Case cases[] = {
      {"six.graph", "pwf", Outcome::PwfSaved, 6, ""},
      {"broken.graph", "pwf", Outcome::GraphNotLoaded, 0,
       "Unable to read magic of Graph (filename: 'broken.graph')."},
      {"big.graph", "pwf", Outcome::TooManyNodesForPwf, 1025,
       "1025 nodes; a PWF file holds 1024 at most"},
      {"six.graph", "missing", Outcome::PwfWriteFailed, 6, kMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.graph);
    const ConversionResult result = toPwf(c.graph, c.outputDir);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.input, c.graph);
    EXPECT_EQ(result.output, pwfNameForGraph(c.graph));
    EXPECT_EQ(result.nodesRead, c.nodesRead);
    EXPECT_EQ(result.failureReason, c.reason == kMissing
                                        ? "the directory missing does not exist: " +
                                              missingReason()
                                        : c.reason);
    EXPECT_EQ(result.systemReason, c.reason == kMissing ? missingReason() : "");
    // A graph-to-PWF conversion reports no steps for any outcome.
    EXPECT_TRUE(events_.steps().empty());
  }
  // A refused or oversized graph leaves no PWF file behind.
  EXPECT_FALSE(fs::exists("pwf/big.pwf"));
  EXPECT_FALSE(fs::exists("pwf/broken.pwf"));

  fixture::PwfHeaderFields fields;
  // The PWF map name is the graph file's name without extension, and the author is carried over
  // from the graph file.
  fields.mapName = "six";
  fields.author = "Mapper Joe";
  EXPECT_EQ(readBytes("pwf/six.pwf"), fixture::pwfFileBytes(nodes, fields));
}

TEST_F(ConversionTest, GraphWithoutExtensionHeaderGivesAnEmptyAuthor) {
  writeBytes("anon.graph", fixture::graphFileBytes(fixture::ring(6), "ignored", 0x08));
  // An author left over in the work graph must not survive loading a file that carries none.
  graph_.author = "left over";
  toPwf("anon.graph", ".");
  EXPECT_EQ(graph_.author, "");
  fixture::PwfHeaderFields fields;
  fields.mapName = "anon";
  EXPECT_EQ(readBytes("anon.pwf"), fixture::pwfFileBytes(fixture::ring(6), fields));
}

}  // namespace
