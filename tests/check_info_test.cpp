// The check ("-V") and info ("-I") commands as scripts meet them: one line of
// JSON on standard output, exit code 0 or 254, nothing else anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graph/graph.h"
#include "graph/graph_file.h"
#include "tests/support/process.h"
#include "tests/support/system_reason.h"
#include "tests/support/waypoint_files.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class CheckInfoTest : public ::testing::Test {
 protected:
  // Saves nodes as a graph file below the test directory; with an author the
  // file gets an extension header.
  void save(const std::string& name, const std::vector<Node>& nodes,
            const std::string* author = nullptr) {
    Graph writer;
    writer.nodes = nodes;
    ExtenHeader exten;
    int32_t options = GraphOption::Compressed;
    if (author != nullptr) {
      std::memcpy(exten.author, author->data(), std::min(author->size(), sizeof(exten.author)));
      options |= GraphOption::Exten;
    }
    fs::create_directories((dir_ / name).parent_path());
    ASSERT_TRUE(saveGraphFile(writer, dir_.str().c_str(), name.c_str(), options,
                              author != nullptr ? &exten : nullptr).ok());
  }

  void saveWithAuthor(const std::string& name, const std::string& author) {
    save(name, fixture::ring(3), &author);
  }

  ProcessResult run(const std::vector<std::string>& args) { return runNodix(args, dir_.str()); }

  // Runs one command and checks that it printed exactly `line` and nothing else.
  void expectLine(const std::vector<std::string>& args, const std::string& line, int exitCode) {
    ProcessResult result = run(args);
    EXPECT_EQ(result.out, line + "\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, exitCode);
  }

  // An invalid file's line ends with the reason, in the words of --json.
  static std::string reasonMember(const std::string& reason) {
    return reason.empty() ? "" : ",\"reason\":\"" + reason + "\"";
  }

  std::string checkLine(const std::string& file, bool valid, const std::string& reason = "") {
    return "{\"file\":\"" + file + "\",\"valid\":" + (valid ? "true" : "false") +
           reasonMember(reason) + "}";
  }

  std::string infoLine(const std::string& file, const std::string& author, int length,
                       int version) {
    return "{\"file\":\"" + file + "\",\"valid\":true,\"author\":\"" + author +
           "\",\"length\":" + std::to_string(length) + ",\"version\":" +
           std::to_string(version) + "}";
  }

  std::string invalidInfoLine(const std::string& file, const std::string& reason) {
    return "{\"file\":\"" + file +
           "\",\"valid\":false,\"author\":\"none\",\"length\":0,\"version\":0" +
           reasonMember(reason) + "}";
  }

  // The loader's words for a file that is not there.
  static std::string missing(const std::string& path) {
    return "unable to open " + path + ": " + systemReason(ENOENT);
  }

  TempDir dir_;
};

// Each name is saved first, so every line here is a valid one; a file saved without an author
// still gets an info line, with an empty author string.
TEST_F(CheckInfoTest, ValidFileWithAndWithoutAuthor) {
  saveWithAuthor("map1.graph", "Alice");
  save("maps/plain.graph", fixture::ring(3));

  expectLine({"-V", "map1.graph"}, checkLine("map1.graph", true), 0);
  expectLine({"--verify=maps/plain.graph"}, checkLine("maps/plain.graph", true), 0);
  expectLine({"-I", "map1.graph"}, infoLine("map1.graph", "Alice", 3, 1), 0);
  expectLine({"--info", "maps/plain.graph"}, infoLine("maps/plain.graph", "", 3, 1), 0);
}

TEST_F(CheckInfoTest, InfoTakesLengthAndVersionFromTheHeader) {
  save("two.graph", fixture::ring(3));
  // Patches the saved bytes directly: offset 4 holds the version and offset 12 the node count, the
  // same offsets the damaged-file cases below change to get their expected reasons.
  std::string bytes = readFile(dir_ / "two.graph");
  int32_t version = 3;
  std::memcpy(&bytes[4], &version, 4);
  // three.graph gets only the new version; seven.graph is written later from the same buffer, so
  // it carries version 3 and length 7.
  writeFile(dir_ / "three.graph", bytes);
  // A header may claim more nodes than its payload holds; the rest are zero.
  int32_t length = 7;
  std::memcpy(&bytes[12], &length, 4);
  writeFile(dir_ / "seven.graph", bytes);

  // -I reports version 3 as the header gives it, while DamagedFilesAreInvalid shows 0 and 4
  // refused.
  expectLine({"-I", "three.graph"}, infoLine("three.graph", "", 3, 3), 0);
  expectLine({"-I", "seven.graph"}, infoLine("seven.graph", "", 7, 3), 0);
}

TEST_F(CheckInfoTest, MissingFileIsInvalid) {
  // The reason quotes the path with "./" before the relative name, while the file member echoes
  // the argument exactly as given.
  expectLine({"-V", "missing.graph"},
             checkLine("missing.graph", false, missing("./missing.graph")), 254);
  expectLine({"-I", "missing.graph"},
             invalidInfoLine("missing.graph", missing("./missing.graph")), 254);
}

TEST_F(CheckInfoTest, AbsolutePathsAreUsedAsGiven) {
  saveWithAuthor("map1.graph", "Alice");
  // Run from two working directories, the absolute name must open the same file and be echoed
  // unchanged, with no "./" added.
  const std::string absolute = (dir_ / "map1.graph").string();
  TempDir elsewhere;
  for (const std::string& dir : {dir_.str(), elsewhere.str()}) {
    ProcessResult check = runNodix({"-V", absolute}, dir);
    EXPECT_EQ(check.out, checkLine(absolute, true) + "\n");
    ProcessResult info = runNodix({"-I", absolute}, dir);
    EXPECT_EQ(info.out, infoLine(absolute, "Alice", 3, 1) + "\n");
  }
  // A missing absolute path also appears in the reason with nothing put before it.
  expectLine({"-V", absolute + ".missing"},
             checkLine(absolute + ".missing", false, missing(absolute + ".missing")), 254);
}

TEST_F(CheckInfoTest, DamagedFilesAreInvalid) {
  saveWithAuthor("good.graph", "Alice");
  const std::string good = readFile(dir_ / "good.graph");
  // Takes the buffer by value, so each case gets its own altered copy and good stays intact for
  // the next case.
  auto setField = [](std::string bytes, size_t offset, int32_t value) {
    std::memcpy(&bytes[offset], &value, 4);
    return bytes;
  };
  struct Case {
    const char* name;
    std::string bytes;
    // Why it is invalid, after "... (filename: 'NAME')".
    const char* reason;
    const char* detail;
  };
  // Each case breaks one thing in an otherwise good file: short.graph keeps 23 bytes and already
  // fails reading the magic, while truncated.graph keeps 30 and fails only on the compressed data;
  // lengths 0 and 2049 are both refused.
  const Case cases[] = {
      {"empty.graph", "", "Unable to read magic of Graph", "."},
      {"short.graph", good.substr(0, 23), "Unable to read magic of Graph", "."},
      {"magic.graph", "OVRX" + good.substr(4), "Unable to read magic of Graph", "."},
      {"version0.graph", setField(good, 4, 0), "Damaged Graph",
       ". Version number differs (got: '0', need: '1')."},
      {"version4.graph", setField(good, 4, 4), "Damaged Graph",
       ". Version number differs (got: '4', need: '1')."},
      {"length0.graph", setField(good, 12, 0), "Damaged Graph",
       ". Paths length is overflowed (got: '0')."},
      {"length2049.graph", setField(good, 12, 2049), "Damaged Graph",
       ". Paths length is overflowed (got: '2049')."},
      {"format.graph", setField(good, 8, GraphOption::Exten), "Incorrect storage format for Graph",
       "."},
      {"truncated.graph", good.substr(0, 30), "Unable to read ULZ data for Graph", "."},
      {"garbage.graph", good.substr(0, 24) + std::string(good.size() - 24, '\xff'),
       "Unable to decompress ULZ data for Graph", "."},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    writeFile(dir_ / entry.name, entry.bytes);
    // For example, "Damaged Graph (filename: 'version0.graph'). Version number differs (got: '0',
    // need: '1')."; detail starts with the period that ends the first sentence.
    const std::string reason =
        std::string(entry.reason) + " (filename: '" + entry.name + "')" + entry.detail;
    expectLine({"-V", entry.name}, checkLine(entry.name, false, reason), 254);
    expectLine({"-I", entry.name}, invalidInfoLine(entry.name, reason), 254);
    // The same words as the JSON line of a conversion of the file.
    ProcessResult json = run({"--json", "-C", entry.name});
    EXPECT_NE(json.out.find("\"outcome\":\"graph_not_loaded\"" + std::string(",") +
                            "\"nodesRead\":0,\"nodesSaved\":0,\"linksRemoved\":0,"
                            "\"nodesDeleted\":0,\"reason\":\"" + reason + "\"}"),
              std::string::npos)
        << json.out;
  }
  // The other accepted magic and a version within range load.
  writeFile(dir_ / "ubot.graph", "UBOT" + good.substr(4));
  expectLine({"-I", "ubot.graph"}, infoLine("ubot.graph", "Alice", 3, 1), 0);
}

TEST_F(CheckInfoTest, InconsistentNodesStillMakeAValidFile) {
  std::vector<Node> nodes = fixture::ring(3);
  // A link to itself, a link past the node count and a wrong number still load, so -V and -I
  // report only whether the file loads, not whether its nodes agree.
  nodes[0].links[2].index = 0;     // to itself
  nodes[1].links[2].index = 40;    // beyond the node count
  nodes[2].number = 9;
  save("broken_nodes.graph", nodes);
  expectLine({"-V", "broken_nodes.graph"}, checkLine("broken_nodes.graph", true), 0);
  expectLine({"-I", "broken_nodes.graph"}, infoLine("broken_nodes.graph", "", 3, 1), 0);
}

TEST_F(CheckInfoTest, AuthorIsEscapedAndKeptWhole) {
  struct Case {
    const char* file;
    std::string author;
    std::string shown;
  };
  const Case cases[] = {
      {"quote.graph", "A\"B\\C\tD\x01", "A\\\"B\\\\C\\tD\\u0001"},
      // UTF-8 ("Автор") goes out byte for byte.
      {"utf8.graph", "\xD0\x90\xD0\xB2\xD1\x82\xD0\xBE\xD1\x80",
       "\xD0\x90\xD0\xB2\xD1\x82\xD0\xBE\xD1\x80"},
      // 32 bytes fill the field without a terminator.
      {"full.graph", std::string(32, 'z'), std::string(32, 'z')},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.file);
    saveWithAuthor(entry.file, entry.author);
    expectLine({"-I", entry.file}, infoLine(entry.file, entry.shown, 3, 1), 0);
  }
}

TEST_F(CheckInfoTest, FileNameIsEscaped) {
  // The "\\n" is a backslash followed by n, not a newline, so in JSON it becomes an escaped
  // backslash and then n.
  const std::string name = "we\"ird\\na\tme.graph";
  const std::string shown = "we\\\"ird\\\\na\\tme.graph";
  saveWithAuthor(name, "Alice");
  expectLine({"-V", name}, checkLine(shown, true), 0);
  expectLine({"-I", name}, infoLine(shown, "Alice", 3, 1), 0);
  // The reason is escaped too, both where it names the file and inside the "./" path.
  expectLine({"-I", "no\"such"}, invalidInfoLine("no\\\"such", missing("./no\\\"such")), 254);
}

TEST_F(CheckInfoTest, LongNamesAreNeverCut) {
  // Three directories of 240 characters and the file: the path still opens,
  // but the lines are longer than any formatting buffer of the program.
  const std::string part(240, 'd');
  const std::string name = part + "/" + part + "/" + part + "/map.graph";
  saveWithAuthor(name, "Alice");
  expectLine({"-V", name}, checkLine(name, true), 0);
  expectLine({"-I", name}, infoLine(name, "Alice", 3, 1), 0);

  const std::string missing(1000, 'm');
  // The reason is a diagnostic, cut as every diagnostic is.
  const std::string reason =
      ("Unable to open Graph file for reading (filename: '" + missing + "').").substr(0, 767);
  expectLine({"-V", missing}, checkLine(missing, false, reason), 254);
}

TEST_F(CheckInfoTest, NothingIsLoggedEvenWhenAsked) {
  saveWithAuthor("map1.graph", "Alice");
  // Text without the magic makes -I fail at the first check.
  writeFile(dir_ / "bad.graph", "not a graph");
  expectLine({"--enable-log", "-V", "map1.graph"}, checkLine("map1.graph", true), 0);
  expectLine({"-I", "bad.graph", "--enable-log"},
             invalidInfoLine("bad.graph", "Unable to read magic of Graph (filename: 'bad.graph')."),
             254);
  expectLine({"-V", "missing.graph", "--enable-log"},
             checkLine("missing.graph", false, missing("./missing.graph")), 254);
  // Valid, damaged and missing files alike leave no log file, though --enable-log was given before
  // or after the command.
  EXPECT_FALSE(fs::exists(dir_ / "nodix.txt"));
}

}  // namespace
