/*
 * Exercises both conversion directions end to end, on files inside a fresh temporary directory.
 * The fixture makes that directory current, so relative names such as "map.pwf" land in it, and it
 * routes every logger message into messages_. Each test writes input bytes built by the fixture
 * helpers and runs a conversion. It then compares the Nodix summary counters, the console lines
 * after the graph name and the files written. Graph files are read back through a separate Nodix,
 * so the counters under test stay untouched.
 */
#include "graph/conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/nodix.h"
#include "core/logger.h"
#include "graph/graph_file.h"
#include "tests/support/waypoint_files.h"

namespace fs = std::filesystem;

namespace {

// Mirrors the nine Nodix summary counters in the order the case tables list them, so one brace
// list states a whole expected outcome.
struct Counters {
  int processed, formatErrors, opened, good, bad, fixed, saved, unsaved, unsavedGood;
  bool operator==(const Counters& o) const {
    return processed == o.processed && formatErrors == o.formatErrors && opened == o.opened &&
           good == o.good && bad == o.bad && fixed == o.fixed && saved == o.saved &&
           unsaved == o.unsaved && unsavedGood == o.unsavedGood;
  }
};

// Lets gtest print both sides of a failed Counters comparison field by field.
std::ostream& operator<<(std::ostream& out, const Counters& c) {
  return out << "processed " << c.processed << " formatErrors " << c.formatErrors << " opened "
             << c.opened << " good " << c.good << " bad " << c.bad << " fixed " << c.fixed
             << " saved " << c.saved << " unsaved " << c.unsaved << " unsavedGood "
             << c.unsavedGood;
}

Counters countersOf(const Nodix& n) {
  return {n.processed, n.formatErrors, n.opened, n.good,       n.bad,
          n.fixed,     n.saved,        n.unsaved, n.unsavedGood};
}

// Truncating means a rewritten input never keeps the tail bytes of a longer earlier one.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Works in a fresh directory of its own and collects every message that
// reaches the logger: console messages (trimmed) and diagnostics alike.
class ConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // Two random values in the name keep separate runs from sharing a directory.
    dir_ = fs::temp_directory_path() /
           ("nodix-conversion-" + std::to_string(std::random_device{}()) + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    start_ = fs::current_path();
    // Changing into the directory is what puts every relative input and output path inside it.
    fs::current_path(dir_);
    Logger::instance().initialize("", 0, [this](const char* text) { messages_.push_back(text); });
    // Thinning is on by default, so consistent graphs print "Clearing useless connections."; tests
    // that need it off set it themselves.
    nodix_.values["remove_useless"] = "1";
    nodix_.values["fix_camp_dirs"] = "0";
    nodix_.values["enable_json"] = "0";
  }

  void TearDown() override {
    // The logger is cleared first because its callback holds this fixture. The old directory is
    // restored before the removal because the directory being removed is the current one.
    Logger::instance().initialize("", 0, nullptr);
    fs::current_path(start_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Console messages of the conversion of `graphName`, in order.
  std::vector<std::string> outcomeLines(const std::string& graphName) const {
    std::vector<std::string> lines;
    for (const std::string& message : messages_) {
      // rfind from position 0 matches only at the start, so this keeps the messages that begin
      // with "name: " and strips that prefix.
      if (message.rfind(graphName + ": ", 0) == 0) {
        lines.push_back(message.substr(graphName.size() + 2));
      }
    }
    return lines;
  }

  bool logged(const std::string& text) const {
    for (const std::string& message : messages_) {
      if (message.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Loads a graph file the program wrote into a separate object.
  std::vector<Node> loadWritten(const std::string& name, int32_t* options = nullptr,
                                std::string* author = nullptr) {
    // A separate Nodix keeps the reload away from nodix_ and its counters.
    Nodix other;
    char extension[64] = {};
    EXPECT_TRUE(loadGraphFile(other, ".", name.c_str(), "Graph", extension)) << name;
    if (options) *options = other.header.options;
    // The extension buffer is read as a C string, up to its first zero byte.
    if (author) *author = std::string(extension);
    return other.nodes;
  }

  Nodix nodix_;
  fs::path dir_;
  fs::path start_;
  std::vector<std::string> messages_;
};

// A link to a position beyond the array: one repair clears it.
std::vector<Node> needsRepair(int count) {
  std::vector<Node> nodes = fixture::ring(count);
  nodes[1].links[7].index = 99;
  nodes[1].links[7].distance = 50;
  return nodes;
}

std::vector<Node> twoIsolatedNodes() {
  return {fixture::makeNode(0, 0, 0), fixture::makeNode(1, 100, 0)};
}

// One row of the outcome table; expected lists the counters in Counters order.
struct OutcomeCase {
  const char* name;
  std::string bytes;          // content of the input; empty: no input file at all
  const char* outputDir;      // "out" is created, anything else is missing
  Counters expected;
  std::vector<std::string> lines;  // console lines after the graph name
  bool graphWritten;
};

fixture::PwfHeaderFields headerWith(int32_t version) {
  fixture::PwfHeaderFields fields;
  fields.version = version;
  return fields;
}

fixture::PwfHeaderFields headerWithCount(int32_t count) {
  fixture::PwfHeaderFields fields;
  fields.count = count;
  return fields;
}

TEST_F(ConversionTest, EveryOutcomeCountsAndReportsAsDocumented) {
  using fixture::pwfFileBytes;
  // For example, "consistent, 5 nodes" expects {1, 0, 1, 1, 0, 0, 0, 0, 1}. The graph file is
  // written, but 5 nodes is not above the minimum of 5, so it counts as unsavedGood rather than
  // saved.
  const std::vector<OutcomeCase> cases = {
      {"unopenable", "", "out", {0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, false},
      {"not a PWF file", "just some notes\n", "out", {1, 1, 0, 0, 0, 0, 0, 0, 0},
       {"Bad magic. Skipping."}, false},
      {"version 6", pwfFileBytes(fixture::ring(6), headerWith(6)), "out",
       {1, 1, 0, 0, 0, 0, 0, 0, 0}, {"Bad magic. Skipping."}, false},
      {"count 0", pwfFileBytes({}, headerWithCount(0)), "out", {1, 1, 0, 0, 0, 0, 0, 0, 0},
       {"Bad magic. Skipping."}, false},
      // A negative count reads no record and loads "successfully" with no nodes.
      {"negative count", pwfFileBytes({}, headerWithCount(-1 - 1)), "out",
       {1, 1, 0, 0, 0, 0, 0, 0, 0}, {"Bad magic. Skipping."}, false},
      {"consistent, 6 nodes", pwfFileBytes(fixture::ring(6)), "out",
       {1, 0, 1, 1, 0, 0, 1, 0, 0},
       {"Starting convert...", "Nodes OK.", "Clearing useless connections.", "File saved."},
       true},
      {"consistent, 5 nodes", pwfFileBytes(fixture::ring(5)), "out",
       {1, 0, 1, 1, 0, 0, 0, 0, 1},
       {"Starting convert...", "Nodes OK.", "Clearing useless connections.",
        "Unable to save file."},
       true},
      {"consistent, save fails", pwfFileBytes(fixture::ring(6)), "missing",
       {1, 0, 1, 1, 0, 0, 0, 0, 1},
       {"Starting convert...", "Nodes OK.", "Clearing useless connections.",
        "Unable to save file."},
       false},
      {"repaired", pwfFileBytes(needsRepair(6)), "out", {1, 0, 1, 0, 1, 1, 1, 0, 0},
       {"Starting convert...", "Pathmatrix error, trying to fix.", "Pathmatrix fixed.",
        "File saved (6 nodes)."},
       true},
      {"repaired, save fails", pwfFileBytes(needsRepair(6)), "missing",
       {1, 0, 1, 0, 1, 1, 0, 1, 0},
       {"Starting convert...", "Pathmatrix error, trying to fix.", "Pathmatrix fixed.",
        "Unable to save file."},
       false},
      {"beyond repair", pwfFileBytes(twoIsolatedNodes()), "out", {1, 0, 1, 0, 1, 0, 0, 1, 0},
       {"Starting convert...", "Pathmatrix error, trying to fix.",
        "Broken PWF, unable to fix."},
       false},
  };
  // Only "out" exists; any other outputDir, such as "missing", makes the save fail.
  fs::create_directory("out");
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Nodix per case starts each counter at zero while keeping the fixture's option values.
    Nodix fresh;
    fresh.values = nodix_.values;
    messages_.clear();
    // Removing both files stops one case's input or output from reaching the next. An empty bytes
    // string then leaves no input at all, which is the unopenable case.
    fs::remove("map.pwf");
    fs::remove("out/map.graph");
    if (!c.bytes.empty()) writeBytes("map.pwf", c.bytes);

    convertPwfToGraph(fresh, "map.pwf", c.outputDir);

    EXPECT_EQ(countersOf(fresh), c.expected);
    EXPECT_EQ(outcomeLines("map.graph"), c.lines);
    EXPECT_EQ(fs::exists("out/map.graph"), c.graphWritten);
    EXPECT_EQ(fresh.exceptions, 0);
  }
}

TEST_F(ConversionTest, CountersGrowOverSeveralFiles) {
  writeBytes("a.pwf", fixture::pwfFileBytes(fixture::ring(6)));
  writeBytes("b.pwf", "no waypoints here");
  writeBytes("c.pwf", fixture::pwfFileBytes(needsRepair(7)));
  for (const char* name : {"a.pwf", "b.pwf", "c.pwf", "missing.pwf"}) {
    convertPwfToGraph(nodix_, name, ".");
  }
  // missing.pwf never opens and counts nowhere, so processed is 3, not 4. a.pwf and c.pwf both
  // reach saved, giving 2.
  EXPECT_EQ(countersOf(nodix_), (Counters{3, 1, 2, 1, 1, 1, 2, 0, 0}));
}

TEST_F(ConversionTest, RepairThatShrinksTheGraphReportsTheSavedCount) {
  // Node 3 is linked by nobody and links nowhere: the repair deletes it.
  std::vector<Node> nodes = fixture::ring(3);
  nodes.push_back(fixture::makeNode(3, 900, 900));
  writeBytes("shrink.pwf", fixture::pwfFileBytes(nodes));
  convertPwfToGraph(nodix_, "shrink.pwf", ".");
  // The repaired path has no minimum node count, so 3 nodes still count as saved.
  EXPECT_EQ(outcomeLines("shrink.graph").back(), "File saved (3 nodes).");
  EXPECT_EQ(nodix_.saved, 1);
  EXPECT_EQ(loadWritten("shrink.graph").size(), 3u);
}

TEST_F(ConversionTest, SavedGraphCarriesOptionsAndAuthor) {
  fixture::PwfHeaderFields fields;
  fields.author = "Mapper Joe";
  writeBytes("good.pwf", fixture::pwfFileBytes(fixture::ring(6), fields));
  writeBytes("fixed.pwf", fixture::pwfFileBytes(needsRepair(6), fields));
  convertPwfToGraph(nodix_, "good.pwf", ".");
  convertPwfToGraph(nodix_, "fixed.pwf", ".");

  int32_t options = 0;
  std::string author;
  loadWritten("good.graph", &options, &author);
  EXPECT_EQ(options, 0x48);
  EXPECT_EQ(author, "Mapper Joe");
  std::vector<Node> repaired = loadWritten("fixed.graph", &options, &author);
  // The repaired file's options are 0x20 higher, the part kOptionsRepaired adds to kOptionsGood.
  EXPECT_EQ(options, 0x68);
  EXPECT_EQ(author, "Mapper Joe");
  // The out-of-range link to 99 is gone after the repair.
  EXPECT_FALSE(fixture::hasLink(repaired[1], 99));
}

TEST_F(ConversionTest, ThinningOfAConsistentGraphFollowsTheOption) {
  writeBytes("detour.pwf", fixture::pwfFileBytes(fixture::detourGraph(true)));

  nodix_.values["remove_useless"] = "0";
  convertPwfToGraph(nodix_, "detour.pwf", ".");
  // With thinning off, the direct link from node 0 to node 2 survives and no "Clearing useless
  // connections." line is printed.
  EXPECT_TRUE(fixture::hasLink(loadWritten("detour.graph")[0], 2));
  EXPECT_EQ(outcomeLines("detour.graph"),
            (std::vector<std::string>{"Starting convert...", "Nodes OK.", "File saved."}));

  nodix_.values["remove_useless"] = "1";
  convertPwfToGraph(nodix_, "detour.pwf", ".");
  std::vector<Node> thinned = loadWritten("detour.graph");
  // Thinning removes the 0 to 2 link in both directions but keeps the link from 2 to 1.
  EXPECT_FALSE(fixture::hasLink(thinned[0], 2));
  EXPECT_FALSE(fixture::hasLink(thinned[2], 0));
  EXPECT_TRUE(fixture::hasLink(thinned[2], 1));
}

TEST_F(ConversionTest, ThinningThatWouldCutANodeOffKeepsTheGraphAsRead) {
  writeBytes("fragile.pwf", fixture::pwfFileBytes(fixture::detourGraph(false)));
  convertPwfToGraph(nodix_, "fragile.pwf", ".");

  // Thinning detourGraph(false) would make it inconsistent, so the graph is saved as read with
  // both directions of the 0 to 2 link. It still counts as good and saved, and only the logged
  // error tells this case apart.
  std::vector<Node> written = loadWritten("fragile.graph");
  ASSERT_EQ(written.size(), 6u);
  EXPECT_TRUE(fixture::hasLink(written[0], 2));
  EXPECT_TRUE(fixture::hasLink(written[2], 0));
  EXPECT_EQ(countersOf(nodix_), (Counters{1, 0, 1, 1, 0, 0, 1, 0, 0}));
  EXPECT_EQ(outcomeLines("fragile.graph"),
            (std::vector<std::string>{"Starting convert...", "Nodes OK.",
                                      "Clearing useless connections.", "File saved."}));
  EXPECT_TRUE(logged("Removing useless connections made fragile.graph inconsistent"));
}

TEST_F(ConversionTest, RepairedGraphIsAlwaysThinned) {
  std::vector<Node> nodes = fixture::detourGraph(true);
  // An index of -5 sends the graph down the repair path, which thins even though remove_useless is
  // 0.
  nodes[4].links[7].index = -5;  // out of range: needs a repair
  writeBytes("both.pwf", fixture::pwfFileBytes(nodes));
  nodix_.values["remove_useless"] = "0";
  convertPwfToGraph(nodix_, "both.pwf", ".");
  EXPECT_EQ(nodix_.fixed, 1);
  EXPECT_FALSE(fixture::hasLink(loadWritten("both.graph")[0], 2));
}

TEST_F(ConversionTest, JsonCompanionFollowsTheOption) {
  writeBytes("map.pwf", fixture::pwfFileBytes(fixture::ring(6)));
  convertPwfToGraph(nodix_, "map.pwf", ".");
  // The .json companion appears only once enable_json is set to 1.
  EXPECT_FALSE(fs::exists("map.graph.json"));
  nodix_.values["enable_json"] = "1";
  convertPwfToGraph(nodix_, "map.pwf", ".");
  EXPECT_TRUE(fs::exists("map.graph.json"));
}

TEST_F(ConversionTest, GraphNameTakesTheExtensionFromTheFileNameOnly) {
  // What matters is where the last dot lies. "a.b/c" has its dot in the directory, so ".graph" is
  // appended; ".pwf" has a leading dot, which is kept; "x.tar.pwf" loses only its last extension.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"map1.pwf", "map1.graph"},       {"sub/map1.pwf", "sub/map1.graph"},
      {"../mappwf", "../mappwf.graph"}, {"plain.txt", "plain.graph"},
      {"a.b/c", "a.b/c.graph"},         {"x.tar.pwf", "x.tar.graph"},
      {"mappwf", "mappwf.graph"},       {".pwf", ".pwf.graph"},
      {"dir/.pwf", "dir/.graph"},       {"notes-pwf.txt", "notes-pwf.graph"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(graphNameForPwf(input), expected) << input;
  }
}

TEST_F(ConversionTest, PwfDirectoryPathKeepsItsDots) {
  fs::create_directory("my.maps");
  writeBytes("my.maps/townpwf", fixture::pwfFileBytes(fixture::ring(6)));
  // The dot in "my.maps" comes before the file name, so the result is "my.maps/townpwf.graph", not
  // "my.graph".
  convertPwfToGraph(nodix_, "my.maps/townpwf", ".");
  EXPECT_TRUE(fs::exists("my.maps/townpwf.graph"));
  EXPECT_FALSE(fs::exists("my.graph"));
}

TEST_F(ConversionTest, PwfNameReplacesEveryGraphInThePath) {
  // Matching is case-sensitive, so "x.Graph" is kept, and it also rewrites directory names, so
  // "graph/x.graph" becomes "pwf/x.pwf".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"maps/map1.graph", "maps/map1.pwf"}, {"graph/x.graph", "pwf/x.pwf"},
      {"graphgraph", "pwfpwf"},             {"ggraphraph", "gpwfraph"},
      {"x.Graph", "x.Graph"},               {"graph", "pwf"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(pwfNameForGraph(input), expected) << input;
  }
}

TEST_F(ConversionTest, GraphToPwfOutcomes) {
  std::vector<Node> nodes = fixture::ring(6);
  writeBytes("six.graph", fixture::graphFileBytes(nodes, "Mapper Joe"));
  writeBytes("broken.graph", "OVRO but nothing else");
  // 1025 nodes is one above the PWF maximum of 1024.
  std::vector<Node> many = fixture::ring(1025);
  writeBytes("big.graph", fixture::graphFileBytes(many, "", 0x08));
  fs::create_directory("pwf");

  // Every call returns false whatever happens, so outcomes are judged from the console lines and
  // the files.
  EXPECT_FALSE(convertGraphToPwf(nodix_, "six.graph", "pwf"));
  EXPECT_FALSE(convertGraphToPwf(nodix_, "broken.graph", "pwf"));
  EXPECT_FALSE(convertGraphToPwf(nodix_, "big.graph", "pwf"));
  EXPECT_FALSE(convertGraphToPwf(nodix_, "six.graph", "missing"));

  std::vector<std::string> console;
  // Only the lines naming a .graph file are outcome lines of this direction.
  for (const std::string& m : messages_) {
    if (m.find(".graph: ") != std::string::npos) console.push_back(m);
  }
  EXPECT_EQ(console, (std::vector<std::string>{
                         "six.graph: saved as six.pwf.",
                         "broken.graph: Cant load graph. Skipping.",
                         "big.graph: Cant convert. Nodes count = 1025 (1024 max).",
                         "six.graph: Unable to write missing/six.pwf.",
                     }));
  // Neither the unloadable graph nor the oversized one leaves a PWF file behind.
  EXPECT_FALSE(fs::exists("pwf/big.pwf"));
  EXPECT_FALSE(fs::exists("pwf/broken.pwf"));
  // No counter belongs to this direction.
  EXPECT_EQ(countersOf(nodix_), (Counters{0, 0, 0, 0, 0, 0, 0, 0, 0}));

  fixture::PwfHeaderFields fields;
  fields.mapName = "six";
  fields.author = "Mapper Joe";
  // The written file must match byte for byte a PWF built from the same nodes with map name "six"
  // and the graph's author.
  EXPECT_EQ(readBytes("pwf/six.pwf"), fixture::pwfFileBytes(nodes, fields));
}

TEST_F(ConversionTest, GraphWithoutExtensionHeaderGivesAnEmptyAuthor) {
  writeBytes("anon.graph", fixture::graphFileBytes(fixture::ring(6), "ignored", 0x08));
  // A stale author on the reused Nodix must be replaced, not kept.
  nodix_.author = "left over";
  convertGraphToPwf(nodix_, "anon.graph", ".");
  // The author given to graphFileBytes with options 0x08 does not come back, and the PWF is
  // written with no author field set.
  EXPECT_EQ(nodix_.author, "");
  fixture::PwfHeaderFields fields;
  fields.mapName = "anon";
  EXPECT_EQ(readBytes("anon.pwf"), fixture::pwfFileBytes(fixture::ring(6), fields));
}

}  // namespace
