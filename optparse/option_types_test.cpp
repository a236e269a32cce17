/*
 * Checks the Option class through its setters and checkValue: which argument texts each value type
 * accepts, the exact wording of the problem messages, how setting an action changes the argument
 * count, and what a new option holds. checkValue returns an empty string for an accepted value and
 * a message otherwise, so each table row is judged only by whether that string is empty. Every
 * case builds its own Option, so nothing carries over between rows or tests.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "optparse/option_parser.h"

namespace optparse {
namespace {

// One table row: a type name, the argument text to check, and whether checkValue should report no
// problem.
struct TypeCase {
  const char* type;
  std::string value;
  bool accepted;
};

// The same two choices are attached whatever the type, so the choice rows have a list to match and
// the rows of every other type run with choices set as well.
Option optionOfType(const std::string& type) {
  Option option;
  option.type(type).choices({"fast", "slow"});
  return option;
}

TEST(OptionTypeTest, AcceptanceTable) {
  // Worked rows: "42abc" and "0x10" pass because only the leading digits are read, just 0 in the
  // second case. "2147483648" is one past the largest 32-bit value and fails, and "long" fails on
  // it too. "1e" passes as 1, "1e999999" passes although out of range, and "inf" and "nan" fail.
  // "3+4j" passes on its leading 3, and "(1,2)junk" passes because text after the closing
  // parenthesis is not looked at.
  const TypeCase cases[] = {
      // Integers: a leading signed decimal inside 32 bits; the rest is ignored.
      {"int", "42", true},
      {"int", "+42", true},
      {"int", "-7", true},
      {"int", "42abc", true},
      {"int", " 42", true},
      {"int", "\t42", true},
      {"int", "0x10", true},
      {"int", "2147483647", true},
      {"int", "-2147483648", true},
      {"int", "abc", false},
      {"int", "", false},
      {"int", " ", false},
      {"int", "+", false},
      {"int", "- 1", false},
      {"int", "2147483648", false},
      {"int", "-2147483649", false},
      {"int", "99999999999999999999999", false},
      {"long", "12", true},
      {"long", "2147483648", false},
      // Floating point: sign, digits, optional fraction and exponent.
      {"float", "1.5", true},
      {"float", "-2", true},
      {"float", ".5", true},
      {"float", "5.", true},
      {"float", "1e10", true},
      {"float", "1e", true},
      {"float", "  +3.0x", true},
      {"float", "1,5", true},
      {"float", "1e999999", true},
      {"float", "abc", false},
      {"float", "", false},
      {"float", ".", false},
      {"float", "-", false},
      {"float", "+.", false},
      {"float", "e5", false},
      {"float", "inf", false},
      {"float", "nan", false},
      {"double", "0.25", true},
      {"double", "x", false},
      // Complex: a number, "(" number ")" or "(" number "," number ")".
      {"complex", "1", true},
      {"complex", " -2.5", true},
      {"complex", "3+4j", true},
      {"complex", "(1)", true},
      {"complex", "( 1 )", true},
      {"complex", "(1,2)", true},
      {"complex", "( 1 , -2e3 )", true},
      {"complex", "(1e5)", true},
      {"complex", "(1,2)junk", true},
      {"complex", "", false},
      {"complex", "x", false},
      {"complex", "(", false},
      {"complex", "()", false},
      {"complex", "(1", false},
      {"complex", "(1,", false},
      {"complex", "(1,2", false},
      {"complex", "(,2)", false},
      {"complex", "(1 2)", false},
      // Choices match byte for byte.
      {"choice", "fast", true},
      {"choice", "slow", true},
      {"choice", "Fast", false},
      {"choice", "fast ", false},
      {"choice", "", false},
      {"choice", "f", false},
      // Strings and unknown types take anything.
      {"string", "", true},
      {"string", "-x", true},
      {"path", "anything", true},
  };
  for (const TypeCase& c : cases) {
    // The name "-x" only feeds the message; acceptance depends on the type and the text alone.
    const std::string problem = optionOfType(c.type).checkValue("-x", c.value);
    // On a mismatch the output shows the type, the quoted text and the message, so an empty text
    // still shows as ''.
    EXPECT_EQ(problem.empty(), c.accepted) << c.type << " '" << c.value << "': " << problem;
  }
}

// The message repeats the name exactly as passed to checkValue and quotes the argument as given,
// even when empty. "int" and "long" share the word "integer", and "float" and "double" share
// "floating-point".
TEST(OptionTypeTest, ProblemMessagesNameTheOptionAsTypedAndQuoteTheArgument) {
  EXPECT_EQ(optionOfType("int").checkValue("--size", "ten"),
            "option --size: invalid integer value: 'ten'");
  EXPECT_EQ(optionOfType("long").checkValue("-n", ""), "option -n: invalid integer value: ''");
  EXPECT_EQ(optionOfType("float").checkValue("-f", "x"),
            "option -f: invalid floating-point value: 'x'");
  EXPECT_EQ(optionOfType("double").checkValue("--ratio", "x"),
            "option --ratio: invalid floating-point value: 'x'");
  EXPECT_EQ(optionOfType("complex").checkValue("-z", "(1,"),
            "option -z: invalid complex value: '(1,'");
  EXPECT_EQ(optionOfType("choice").checkValue("--mode", "turbo"),
            "option --mode: invalid choice: 'turbo' (choose from 'fast', 'slow')");
  // A choice option with no list still rejects the value, and its message ends with the empty list
  // "(choose from )".
  Option noChoices;
  noChoices.type("choice");
  EXPECT_EQ(noChoices.checkValue("-m", "a"), "option -m: invalid choice: 'a' (choose from )");
}

// Each of these actions drops the count from 1 to 0, and setting "store" afterwards leaves it at
// 0.
TEST(OptionTest, ActionsWithoutArgumentClearTheArgumentCountForGood) {
  const char* const withoutArgument[] = {"store_const", "store_true", "store_false",
                                         "append_const", "count",      "help",
                                         "version"};
  for (const char* action : withoutArgument) {
    Option option;
    EXPECT_EQ(option.argumentCount(), 1u);
    option.action(action);
    EXPECT_EQ(option.argumentCount(), 0u) << action;
    option.action("store");
    EXPECT_EQ(option.argumentCount(), 0u) << action << " then store";
  }
  // "callback" and the unknown "frobnicate" keep the default count of 1, just as "store" and
  // "append" do.
  for (const char* action : {"store", "append", "callback", "frobnicate"}) {
    Option option;
    option.action(action);
    EXPECT_EQ(option.argumentCount(), 1u) << action;
  }
}

TEST(OptionTest, FieldsStartAtTheirDefaults) {
  Option option;
  EXPECT_EQ(option.action(), "store");
  EXPECT_EQ(option.type(), "string");
  EXPECT_EQ(option.dest(), "");
  EXPECT_EQ(option.defaultValue(), "");
  EXPECT_EQ(option.constValue(), "");
  EXPECT_TRUE(option.choices().empty());
  EXPECT_EQ(option.help(), "");
  EXPECT_EQ(option.metavar(), "");
  EXPECT_EQ(option.callback(), nullptr);
  EXPECT_TRUE(option.shortNames().empty());
  EXPECT_TRUE(option.longNames().empty());
}

}  // namespace
}  // namespace optparse
