#include "optparse/nearest_name.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace optparse {
namespace {

TEST(EditDistanceTest, CountsInsertionsRemovalsReplacementsAndSwaps) {
  const struct {
    const char* from;
    const char* to;
    size_t expected;
  } cases[] = {
      {"", "", 0},          {"convert", "convert", 0}, {"", "abc", 3},
      {"abc", "", 3},       {"conver", "convert", 1},  {"converts", "convert", 1},
      {"comvert", "convert", 1}, {"covnert", "convert", 1}, {"ocnvert", "convert", 1},
      {"cnovret", "convert", 2}, {"verify", "convert", 6}, {"ab", "ba", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(editDistance(c.from, c.to), c.expected) << c.from << " -> " << c.to;
    EXPECT_EQ(editDistance(c.to, c.from), c.expected) << c.to << " -> " << c.from;
  }
}

TEST(NearestNameTest, SuggestsOnlyAClearlyNearestName) {
  const std::vector<std::string> known = {"convert", "verify",   "info",    "save-json",
                                          "save-svg", "json",    "jobs",    "help",
                                          "version",  "no-fix-nodes", "no-fix-camp-dirs"};
  const struct {
    const char* typed;
    const char* expected;
  } cases[] = {
      {"conver", "convert"},
      {"covnert", "convert"},
      {"convertt", "convert"},
      {"conv", "convert"},          // an abbreviation
      {"verfy", "verify"},
      {"hlep", "help"},
      {"versoin", "version"},
      {"save-jsn", "save-json"},
      {"no-fix-node", "no-fix-nodes"},
      {"jso", "json"},              // an abbreviation beats "jobs", two edits away
      {"bogus", ""},                // nothing near
      {"save", ""},                 // begins two names equally
      {"jsob", "json"},             // one edit; "jobs" is two
      {"x", ""},                    // one letter: "x" to "info" is four edits
      {"cnovret", "convert"},       // two edits in seven letters
      {"cvrt", ""},                 // three edits in four letters
      {"vrfy", ""},                 // two edits in four letters
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nearestName(c.typed, known), c.expected) << c.typed;
  }
}

}  // namespace
}  // namespace optparse
