/*
 * Tests how a stored text reads as a flag and how OptionValues creates, reports and copies its
 * entries, each test on its own fresh objects.
 */
#include "optparse/option_values.h"

#include <gtest/gtest.h>

namespace optparse {
namespace {

// The text handed to the OptionValue constructor, its present flag, and what the bool conversion
// should give.
struct BoolCase {
  const char* text;
  bool present;
  bool expected;
};

TEST(OptionValueTest, ReadsTrueOnlyForAPresentLeadingNumberOne) {
  // The last two rows show that even "1" reads false without an entry, and "99999999999999999999"
  // reads false although it starts with 1.
  const BoolCase cases[] = {
      {"1", true, true},      {"0", true, false},     {"", true, false},
      {"yes", true, false},   {"true", true, false},  {"2", true, false},
      {"1x", true, true},     {" 1", true, true},     {"\t\n1", true, true},
      {"+1", true, true},     {"01", true, true},     {"-1", true, false},
      {"10", true, false},    {"x1", true, false},    {"99999999999999999999", true, false},
      {"1", false, false},    {"", false, false},
  };
  for (const BoolCase& c : cases) {
    EXPECT_EQ(static_cast<bool>(OptionValue(c.text, c.present)), c.expected)
        << "text '" << c.text << "' present " << c.present;
  }
  // A default-constructed value has no entry, so it reads false.
  EXPECT_FALSE(static_cast<bool>(OptionValue()));
}

TEST(OptionValuesTest, MissingDestinationIsAbsentAndEmpty) {
  OptionValues values;
  const OptionValue value = values.get("convert");
  EXPECT_FALSE(value.present());
  EXPECT_EQ(value.text(), "");
  EXPECT_FALSE(values.isSet("convert"));
}

TEST(OptionValuesTest, SubscriptCreatesAnEmptyEntry) {
  OptionValues values;
  // Reading through the subscript already creates the entry, as the next two checks show; probe
  // with isSet or get instead.
  EXPECT_EQ(values["convert"], "");
  EXPECT_TRUE(values.isSet("convert"));
  EXPECT_TRUE(values.get("convert").present());
  values["convert"] = "a.pwf";
  EXPECT_EQ(values.get("convert").text(), "a.pwf");
}

TEST(OptionValuesTest, CopiesAreIndependent) {
  OptionValues original;
  original["enable_log"] = "1";
  // The copy gets its own map, so writes on either side, new entries included, do not reach the
  // other until the assignment below.
  OptionValues copy = original;
  copy["enable_log"] = "0";
  copy["extra"] = "x";
  EXPECT_EQ(original.get("enable_log").text(), "1");
  EXPECT_FALSE(original.isSet("extra"));
  original = copy;
  EXPECT_EQ(original.get("enable_log").text(), "0");
  EXPECT_TRUE(original.isSet("extra"));
}

}  // namespace
}  // namespace optparse
