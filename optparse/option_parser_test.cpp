/*
 * Tests OptionParser through OptionParserExcept, so help, version and errors throw ParserExit
 * instead of ending the test process. Most tests copy a configured parser before each parse,
 * because parse adds the standard options and fills values and positionals on the object it runs
 * on. The cases cover argument routing, destination naming, name takeover, defaults, counting,
 * callbacks, program names, copies and the state left after an error.
 */
#include "optparse/option_parser.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace optparse {
namespace {

using Texts = std::vector<std::string>;
using Table = std::map<std::string, std::string>;

// A parser shaped like the application's, plus a few options that exercise
// the other actions.
OptionParserExcept makeParser() {
  // Returning by value relies on the copy constructor, which rebinds the name tables, whenever the
  // copy is not elided.
  OptionParserExcept parser;
  // These parser-level defaults match the destinations of --no-print-summary and --enable-log, and
  // they win over any option default for the same destination.
  parser.setDefault("print_summ", "1");
  parser.setDefault("enable_log", "0");
  parser.addOption("-C", "--convert").action("store").dest("convert").metavar("OBJECT");
  parser.addOption("-V", "--verify").action("store").dest("check_graph").metavar("GRAPH");
  parser.addOption("--no-print-summary").action("store_false").dest("print_summ");
  parser.addOption("--enable-log").action("store_true").dest("enable_log");
  // With no dest given, the long name gives the destination "verbose". Likewise "-q", "-a" and
  // "-n" store under "q", "a" and "n".
  parser.addOption("-v", "--verbose").action("count");
  parser.addOption("-q").action("store_const").constValue("quiet");
  parser.addOption("-a").action("store_true");
  parser.addOption("-b").action("store_true");
  parser.addOption("-n").action("append").type("int");
  parser.addOption("-k").action("append_const").dest("kind").constValue("k");
  return parser;
}

struct ParseCase {
  const char* name;
  Texts args;
  Table expected;  // besides the two defaults, which are filled in when missing
  Texts positional;
};

TEST(OptionParserTest, ParsesActionsClustersAndPositionals) {
  const ParseCase cases[] = {
      {"nothing", {}, {}, {}},
      {"double dash ends options", {"-a", "a.graph", "--", "-x", "--bogus"}, {{"a", "1"}},
       {"a.graph", "-x", "--bogus"}},
      {"double dash after an argument", {"-V", "a.graph", "--", "-x"},
       {{"check_graph", "a.graph"}}, {"-x"}},
      {"only the first double dash counts", {"a", "--", "--", "b"}, {}, {"a", "--", "b"}},
      {"lone dash and empty text", {"-", "", "-a"}, {{"a", "1"}}, {"-", ""}},
      {"mixed order", {"x", "-a", "y", "--enable-log", "z"}, {{"a", "1"}, {"enable_log", "1"}},
       {"x", "y", "z"}},
      {"attached short argument", {"-Cfile"}, {{"convert", "file"}}, {}},
      {"separate short argument", {"-C", "file"}, {{"convert", "file"}}, {}},
      {"empty short argument", {"-C", ""}, {{"convert", ""}}, {}},
      {"short argument that looks like an option", {"-C", "-a"}, {{"convert", "-a"}}, {}},
      {"equals form", {"--convert=x"}, {{"convert", "x"}}, {}},
      {"equals inside the argument", {"--convert=a=b"}, {{"convert", "a=b"}}, {}},
      {"separate long argument", {"--convert", "x"}, {{"convert", "x"}}, {}},
      {"long argument that looks like an option", {"--convert", "-V"}, {{"convert", "-V"}}, {}},
      {"argument to a flag is ignored", {"--enable-log=yes"}, {{"enable_log", "1"}}, {}},
      {"store_false", {"--no-print-summary"}, {{"print_summ", "0"}}, {}},
      {"last one wins", {"-C", "one", "--convert=two"}, {{"convert", "two"}}, {}},
      {"cluster of flags", {"-ab"}, {{"a", "1"}, {"b", "1"}}, {}},
      {"cluster ending in an option with argument", {"-aC", "x"},
       {{"a", "1"}, {"convert", "x"}}, {}},
      {"cluster with attached argument", {"-aCx"}, {{"a", "1"}, {"convert", "x"}}, {}},
      {"argument takes the rest of the cluster", {"-Cab"}, {{"convert", "ab"}}, {}},
      {"count", {"-v", "--verbose", "-vv"}, {{"verbose", "4"}}, {}},
      {"store_const", {"-q"}, {{"q", "quiet"}}, {}},
      {"append stores the last text after checking", {"-n", "1", "-n", " 2x"}, {{"n", " 2x"}}, {}},
      {"append_const", {"-k"}, {{"kind", "k"}}, {}},
  };
  for (const ParseCase& c : cases) {
    // Each case parses its own copy, so values and positionals from earlier cases never carry
    // over.
    OptionParserExcept parser = makeParser();
    Table expected = c.expected;
    // emplace leaves a key the case already sets, so "--no-print-summary" keeps "0" instead of the
    // default "1".
    expected.emplace("print_summ", "1");
    expected.emplace("enable_log", "0");
    const OptionValues& values = parser.parse(c.args);
    EXPECT_EQ(values.items(), expected) << c.name;
    EXPECT_EQ(parser.arguments(), c.positional) << c.name;
  }
}

TEST(OptionParserTest, AddOptionDerivesTheDestination) {
  OptionParser parser;
  // Dashes in a long name become underscores. A long name decides the destination even when it is
  // given second, and with two short names the first letter is used.
  EXPECT_EQ(parser.addOption("--no-fix-nodes").dest(), "no_fix_nodes");
  EXPECT_EQ(parser.addOption("-C", "--convert").dest(), "convert");
  EXPECT_EQ(parser.addOption("--generate-credits", "-L").dest(), "generate_credits");
  EXPECT_EQ(parser.addOption("-x").dest(), "x");
  EXPECT_EQ(parser.addOption("-y", "-z").dest(), "y");
  Option& option = parser.addOption("-w", "--wide");
  EXPECT_EQ(option.shortNames(), std::set<std::string>({"w"}));
  EXPECT_EQ(option.longNames(), std::set<std::string>({"wide"}));
  EXPECT_EQ(parser.findShort("w"), &option);
  EXPECT_EQ(parser.findLong("wide"), &option);
}

TEST(OptionParserTest, ReferencesFromAddOptionStayValid) {
  OptionParser parser;
  Option& first = parser.addOption("-f", "--first");
  for (int i = 0; i < 100; ++i) {
    // One hundred more options go into the list, and the earlier reference must still reach the
    // same option the tables point to.
    parser.addOption("--filler" + std::to_string(i));
  }
  first.dest("changed");
  EXPECT_EQ(parser.findLong("first")->dest(), "changed");
}

TEST(OptionParserTest, ARegisteredNameMovesToTheNewOption) {
  OptionParserExcept parser;
  Option& first = parser.addOption("-x", "--xray");
  // The long name moves to the second option, while "-x" still finds the first one, which keeps
  // "xray" both in its own name set and as its destination.
  Option& second = parser.addOption("--xray").dest("second");
  EXPECT_EQ(parser.findLong("xray"), &second);
  EXPECT_EQ(parser.findShort("x"), &first);
  EXPECT_EQ(first.longNames(), std::set<std::string>({"xray"}));

  // "--xray v" therefore stores under "second", and "-x w" stores under the first option's
  // destination "xray".
  const OptionValues& values = parser.parse(Texts{"--xray", "v", "-x", "w"});
  EXPECT_EQ(values.get("second").text(), "v");
  EXPECT_EQ(values.get("xray").text(), "w");
}

TEST(OptionParserTest, HelpAndVersionOptionsComeFirst) {
  OptionParserExcept withVersion;
  withVersion.setVersion("1.0");
  withVersion.addOption("-C", "--convert");
  // parse adds the standard options. With a version there are three options: help, version, then
  // the user's option.
  withVersion.parse(Texts{});
  ASSERT_EQ(withVersion.options().size(), 3u);
  auto it = withVersion.options().begin();
  EXPECT_EQ(it->longNames(), std::set<std::string>({"help"}));
  EXPECT_EQ(it->shortNames(), std::set<std::string>({"h"}));
  EXPECT_EQ(it->action(), "help");
  EXPECT_EQ(it->help(), "show this help message and exit");
  ++it;
  EXPECT_EQ(it->longNames(), std::set<std::string>({"version"}));
  EXPECT_TRUE(it->shortNames().empty());
  EXPECT_EQ(it->action(), "version");
  EXPECT_EQ(it->help(), "show program's version number and exit");
  ++it;
  EXPECT_EQ(it->dest(), "convert");

  OptionParserExcept withoutVersion;
  withoutVersion.addOption("-C", "--convert");
  withoutVersion.parse(Texts{});
  ASSERT_EQ(withoutVersion.options().size(), 2u);
  EXPECT_EQ(withoutVersion.options().front().action(), "help");
  EXPECT_EQ(withoutVersion.options().back().dest(), "convert");
  EXPECT_EQ(withoutVersion.findLong("version"), nullptr);
}

TEST(OptionParserTest, DefaultsFillOnlyMissingDestinations) {
  OptionParserExcept parser;
  parser.setDefault("size", "parser");
  // The second setDefault replaces the first. The parser-level "parser2" then beats the option's
  // own default, and "orphan" is filled in even though no option uses that destination.
  parser.setDefault("size", "parser2");
  parser.addOption("--size").defaultValue("option");
  parser.addOption("--level").defaultValue("3");
  parser.addOption("--name");
  parser.setDefault("orphan", "x");

  // Each scenario parses a copy, so the shared configuration stays unparsed.
  OptionParserExcept fromNothing = parser;
  const OptionValues& defaults = fromNothing.parse(Texts{});
  EXPECT_EQ(defaults.items(), (Table{{"size", "parser2"}, {"level", "3"}, {"orphan", "x"}}));
  EXPECT_FALSE(defaults.isSet("name"));

  OptionParserExcept fromCommandLine = parser;
  const OptionValues& given = fromCommandLine.parse(Texts{"--size", "cli", "--level=7"});
  EXPECT_EQ(given.get("size").text(), "cli");
  EXPECT_EQ(given.get("level").text(), "7");
}

TEST(OptionParserTest, CountIgnoresDefaultsGivenLater) {
  for (bool parserLevel : {false, true}) {
    OptionParserExcept parser;
    Option& count = parser.addOption("-v").action("count");
    if (parserLevel) {
      parser.setDefault("v", "5");
    } else {
      count.defaultValue("5");
    }
    OptionParserExcept counted = parser;
    // "-v" and "-vv" count to 3 starting from nothing, because the 5 is applied only when the
    // destination is still unset after parsing.
    EXPECT_EQ(counted.parse(Texts{"-v", "-vv"}).get("v").text(), "3") << parserLevel;
    OptionParserExcept absent = parser;
    EXPECT_EQ(absent.parse(Texts{}).get("v").text(), "5") << parserLevel;
  }
}

TEST(OptionParserTest, CountReadsTheTextStoredSoFar) {
  const std::pair<const char*, const char*> cases[] = {
      {"41", "42"}, {"abc", "1"}, {" 7x", "8"}, {"-3", "-2"}, {"", "1"},
      // The count stays a 32-bit number instead of overflowing.
      {"2147483647", "2147483647"}, {"99999999999999999999", "2147483647"},
      {"-99999999999", "-2147483647"},
  };
  for (const auto& c : cases) {
    OptionParserExcept parser;
    parser.addOption("--set").dest("n");
    // Both options share the destination "n": the store option writes the starting text and the
    // count option increments it.
    parser.addOption("-c").action("count").dest("n");
    Texts args = {std::string("--set=") + c.first, "-c"};
    // The empty starting text is given by leaving out --set, because "--set=" would be rejected as
    // a long option without an argument.
    if (*c.first == '\0') {
      args = {"-c"};
    }
    EXPECT_EQ(parser.parse(args).get("n").text(), c.second) << c.first;
  }
}

TEST(OptionParserTest, StoreFalseWithDefaultOne) {
  OptionParserExcept absent = makeParser();
  const OptionValues& defaults = absent.parse(Texts{});
  EXPECT_TRUE(defaults.isSet("print_summ"));
  // The test expects "1" from the parser default to convert to true, and the "0" stored by
  // store_false to convert to false.
  EXPECT_TRUE(static_cast<bool>(defaults.get("print_summ")));

  OptionParserExcept given = makeParser();
  const OptionValues& values = given.parse(Texts{"--no-print-summary"});
  EXPECT_TRUE(values.isSet("print_summ"));
  EXPECT_FALSE(static_cast<bool>(values.get("print_summ")));
}

class RecordingCallback : public OptionCallback {
 public:
  void operator()(const Option& option, const std::string& name, const std::string& value,
                  const OptionParser& parser) override {
    // Each call is recorded as destination, name as typed, value and program name, separated by
    // bars.
    calls.push_back(option.dest() + "|" + name + "|" + value + "|" + parser.programName());
  }
  Texts calls;
};

TEST(OptionParserTest, CallbackGetsTheNameAsTypedAndLeavesValuesAlone) {
  RecordingCallback callback;
  OptionParserExcept parser;
  parser.setProgramName("prog");
  parser.addOption("-k", "--call").action("callback").callback(callback);
  parser.addOption("--silent").action("callback");
  parser.addOption("--odd").action("frobnicate");
  // "one", "two", "s" and "o" are all taken as arguments: the callback sees the first two, and
  // --silent (no callback) and --odd (unknown action) drop theirs. Only "x" is left as a
  // positional.
  const OptionValues& values =
      parser.parse(Texts{"--call", "one", "-ktwo", "x", "--silent", "s", "--odd", "o"});
  EXPECT_EQ(callback.calls, Texts({"call|--call|one|prog", "call|-k|two|prog"}));
  EXPECT_FALSE(values.isSet("call"));
  EXPECT_FALSE(values.isSet("silent"));
  EXPECT_FALSE(values.isSet("odd"));
  EXPECT_EQ(parser.arguments(), Texts({"x"}));
}

TEST(OptionParserTest, ProgramNameComesFromArgumentZeroOnlyWhenUnset) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\tools\\nodix.exe", "nodix.exe"},
      {"/usr/bin/nodix", "nodix"},
      {"///", "/"},
      {"\\\\", "\\\\"},
  };
  // argv holds two elements and a terminating null. Each case expects the part after the last
  // slash or backslash, except when that part would be empty.
  for (const auto& c : cases) {
    OptionParserExcept parser;
    char* argv[] = {const_cast<char*>(c.first), const_cast<char*>("-a"), nullptr};
    parser.addOption("-a").action("store_true");
    parser.parse(2, argv);
    EXPECT_EQ(parser.programName(), c.second) << c.first;
    EXPECT_TRUE(parser.values().isSet("a"));
  }

  OptionParserExcept named;
  named.setProgramName("fixed");
  char* argv[] = {const_cast<char*>("/bin/other"), nullptr};
  named.parse(1, argv);
  EXPECT_EQ(named.programName(), "fixed");

  OptionParserExcept withoutArguments;
  // With argc 0 and no argv, the program name stays empty and nothing is parsed.
  withoutArguments.parse(0, nullptr);
  EXPECT_EQ(withoutArguments.programName(), "");
}

TEST(OptionParserTest, CopiesUseTheirOwnOptions) {
  OptionParserExcept original;
  original.setUsage("%prog [FILE]").setVersion("v").setDescription("d").setEpilog("e");
  original.setDefault("mode", "none");
  Option& mode = original.addOption("-m", "--mode");

  OptionParserExcept copy = original;
  OptionParserExcept assigned;
  assigned.addOption("--stale");
  // Assignment replaces the option set, so "--stale" is gone from the assigned parser's tables.
  assigned = original;
  // Changing the original afterwards must not reach the copies' tables.
  mode.action("store_true");

  for (OptionParserExcept* parser : {&copy, &assigned}) {
    EXPECT_EQ(parser->usage(), "%prog [FILE]");
    EXPECT_EQ(parser->version(), "v");
    EXPECT_EQ(parser->description(), "d");
    EXPECT_EQ(parser->epilog(), "e");
    ASSERT_EQ(parser->options().size(), 1u);
    EXPECT_EQ(parser->findLong("mode"), &parser->options().front());
    EXPECT_EQ(parser->findShort("m"), &parser->options().front());
    EXPECT_EQ(parser->findLong("stale"), nullptr);
    // The copies keep the original's store action, so "--mode x" consumes "x" and "-my" then
    // stores "y". If a copy shared the original's option, the store_true change would leave "x" as
    // a positional.
    const OptionValues& values = parser->parse(Texts{"--mode", "x", "-my"});
    EXPECT_EQ(values.get("mode").text(), "y");
    EXPECT_TRUE(parser->arguments().empty());
  }
  // Parsing ran only on the copies, so the original's value table stays empty.
  EXPECT_FALSE(original.values().isSet("mode"));
}

TEST(OptionParserTest, ConfiguredParserCopiedBeforeOptionsAreAdded) {
  OptionParserExcept configured;
  configured.setVersion("Orvo %prog");
  OptionParserExcept parser;
  parser = configured;
  parser.addOption("-C", "--convert");
  char* argv[] = {const_cast<char*>("nodix"), const_cast<char*>("-Cx"), nullptr};
  // Options added after the assignment belong only to the assigned parser. The program name comes
  // from argv[0], so %prog in the version expands to "nodix".
  EXPECT_EQ(parser.parse(2, argv).get("convert").text(), "x");
  EXPECT_EQ(parser.formatVersion(), "Orvo nodix");
  EXPECT_TRUE(configured.options().empty());
}

TEST(OptionParserTest, ValuesAndPositionalsStopWhereAnErrorThrew) {
  OptionParserExcept parser = makeParser();
  testing::internal::CaptureStderr();
  // Parsing stops at "--bogus": "b" and "-a" are never read and defaults are never applied. Only
  // "convert" and the positional "a" remain afterwards. The captured stderr swallows the error
  // text.
  EXPECT_THROW(parser.parse(Texts{"a", "-C", "x", "--bogus", "b", "-a"}), ParserExit);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(parser.values().items(), (Table{{"convert", "x"}}));
  EXPECT_EQ(parser.arguments(), Texts({"a"}));
}

}  // namespace
}  // namespace optparse
