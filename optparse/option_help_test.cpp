/*
 * Checks the help text an Option gives for itself: formatNames builds the names column and
 * formatHelp adds the help text at a fixed column, with wrapping and %default replaced. Each case
 * builds a fresh OptionParser and configures one option through the chained setters before
 * formatting it. The expected strings follow a layout of indent 2 with help text in column 24, and
 * long help lines wrap before column 81.
 */
#include <string>

#include <gtest/gtest.h>

#include "optparse/option_parser.h"

namespace optparse {
namespace {

// Twenty-four blanks: the column where help text starts when the names are indented by 2, used for
// every continuation line below.
const std::string kHelpPad(24, ' ');

struct NamesCase {
  const char* name;
  std::string first;
  std::string second;  // empty: registered with one name
  const char* action;
  const char* type;
  // An empty metavar sets none, so the argument name comes from the type, upper-cased, or shows
  // STRING for the string type.
  const char* metavar;
  std::string expected;
};

// Short names sort before long ones and each group is in byte order. For example "-b" and "-B"
// give "-B, -b" because 'B' sorts before 'b', and "--zeta" given first still prints after "-z".
TEST(OptionNamesTest, ShortNamesFirstEachInByteOrderWithTheArgumentName) {
  const NamesCase cases[] = {
      {"metavar", "-C", "--convert", "store", "string", "OBJECT",
       "  -C OBJECT, --convert=OBJECT"},
      {"graph metavar", "-V", "--verify", "store", "string", "GRAPH", "  -V GRAPH, --verify=GRAPH"},
      {"no metavar shows STRING", "-x", "--xray", "store", "string", "",
       "  -x STRING, --xray=STRING"},
      {"type name upper-cased", "-n", "--number", "store", "int", "", "  -n INT, --number=INT"},
      {"metavar wins over type", "-n", "", "store", "int", "N", "  -n N"},
      {"flag has no suffix", "--enable-log", "", "store_true", "string", "", "  --enable-log"},
      {"long given first", "--zeta", "-z", "store", "string", "Z", "  -z Z, --zeta=Z"},
      {"short names in byte order", "-b", "-B", "count", "string", "", "  -B, -b"},
      {"long names in byte order", "--beta", "--alpha", "store", "string", "V",
       "  --alpha=V, --beta=V"},
      {"store_false", "--no-print-summary", "", "store_false", "string", "",
       "  --no-print-summary"},
  };
  for (const NamesCase& c : cases) {
    OptionParser parser;
    // An empty second name selects the one-name overload, so the option has only one name
    // registered.
    Option& option = c.second.empty() ? parser.addOption(c.first)
                                      : parser.addOption(c.first, c.second);
    option.action(c.action).type(c.type).metavar(c.metavar);
    // The case name is streamed into the failure message, so a failing row can be identified in
    // the table.
    EXPECT_EQ(option.formatNames(2), c.expected) << c.name;
  }
}

TEST(OptionNamesTest, IndentationIsLeadingBlanks) {
  OptionParser parser;
  Option& option = parser.addOption("-h", "--help").action("help");
  EXPECT_EQ(option.formatNames(0), "-h, --help");
  // The indent only adds leading blanks and does not change the rest of the names text.
  EXPECT_EQ(option.formatNames(5), "     -h, --help");
}

struct EntryCase {
  const char* name;
  const char* longName;
  const char* help;
  const char* defaultValue;
  std::string expected;
};

// "  --flag" is 8 characters, so the 16 blanks in the expected texts reach column 24. An empty
// help still pads to that column unless the names already passed it.
TEST(OptionEntryTest, HelpColumnAndWrapping) {
  const EntryCase cases[] = {
      // "  --" plus 18 letters is 22 characters: two blanks, same line.
      {"names column of 22", "abcdefghijklmnopqr", "text", "",
       "  --abcdefghijklmnopqr  text\n"},
      // 23 characters: the help text moves to the next line.
      {"names column of 23", "abcdefghijklmnopqrs", "text", "",
       "  --abcdefghijklmnopqrs\n" + kHelpPad + "text\n"},
      {"empty help keeps the padding", "flag", "", "", "  --flag" + std::string(16, ' ') + "\n"},
      {"empty help after a long column", "abcdefghijklmnopqrs", "", "",
       "  --abcdefghijklmnopqrs\n"},
      {"newline inside help", "flag", "first\nsecond", "",
       "  --flag" + std::string(16, ' ') + "first\n" + kHelpPad + "second\n"},
      {"trailing newline in help", "flag", "first\n", "",
       "  --flag" + std::string(16, ' ') + "first\n" + kHelpPad + "\n"},
      {"default replaced everywhere", "size", "size %default, not %default!", "5",
       "  --size" + std::string(16, ' ') + "size 5, not 5!\n"},
      {"inserted default not expanded again", "size", "[%default]", "%default%default", "  --size" +
       std::string(16, ' ') + "[%default%default]\n"},
      {"no default leaves the marker", "size", "size %default", "",
       "  --size" + std::string(16, ' ') + "size %default\n"},
  };
  for (const EntryCase& c : cases) {
    OptionParser parser;
    // The option uses store_true so that the names column is just "  --" plus the long name, with
    // no argument suffix.
    Option& option = parser.addOption(std::string("--") + c.longName)
                         .action("store_true")
                         .help(c.help)
                         .defaultValue(c.defaultValue);
    EXPECT_EQ(option.formatHelp(2), c.expected) << c.name;
  }
}

TEST(OptionEntryTest, WrappedHelpLinesStartInTheHelpColumn) {
  OptionParser parser;
  Option& option = parser.addOption("-q", "--quiet").action("store_true").help(
      "print nothing but errors, even when a conversion has been asked for on the command line");
  // "  -q, --quiet" is 13 characters: 11 blanks reach column 24. "been" would
  // end in column 81, so it starts the next line.
  EXPECT_EQ(option.formatHelp(2),
            "  -q, --quiet           print nothing but errors, even when a conversion has\n" +
                kHelpPad + "been asked for on the command line\n");
}

TEST(OptionEntryTest, LastWordMayRunPastTheWidth) {
  OptionParser parser;
  Option& option = parser.addOption("-I", "--info").metavar("GRAPH").help(
      "checks if graph file valid, and returns json basic information");
  // 62 characters whose last separator stands at position 50: one line of 86 columns.
  const std::string expected =
      "  -I GRAPH, --info=GRAPH\n" + kHelpPad +
      "checks if graph file valid, and returns json basic information\n";
  EXPECT_EQ(option.formatHelp(2), expected);
  // The first line is 24 characters, so its newline sits at index 24 and the next newline is found
  // from index 25. The difference minus one is the length of the second line: 24 blanks plus 62
  // characters gives 86.
  EXPECT_EQ(expected.find('\n', 25) - expected.find('\n') - 1, 86u);
}

TEST(OptionEntryTest, ParserLevelDefaultsAreNotShown) {
  OptionParser parser;
  parser.setDefault("size", "9");
  Option& option = parser.addOption("--size").help("size %default");
  // A default set on the parser leaves %default untouched, because only the option's own default
  // is substituted. The names column "  --size=STRING" is 15 characters, so 9 blanks reach column
  // 24.
  EXPECT_EQ(option.formatHelp(2), "  --size=STRING" + std::string(9, ' ') + "size %default\n");
}

}  // namespace
}  // namespace optparse
