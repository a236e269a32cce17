/*
 * Checks the three path functions against tables of input and expected name, each failure printing
 * the input it came from.
 */
#include "convert/file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(FileNames, GraphNameTakesTheExtensionFromTheFileNameOnly) {
  // A dot outside the file name ("../mappwf", "a.b/c") is kept, and only the last dot of the name
  // goes, so "x.tar.pwf" keeps ".tar".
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

TEST(FileNames, PwfNameReplacesEveryGraphInThePath) {
  // Matching is case-sensitive ("x.Graph" stays) and resumes after each match; in "ggraphraph" the
  // one "graph" at 1 becomes "gpwfraph".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"maps/map1.graph", "maps/map1.pwf"}, {"graph/x.graph", "pwf/x.pwf"},
      {"graphgraph", "pwfpwf"},             {"ggraphraph", "gpwfraph"},
      {"x.Graph", "x.Graph"},               {"graph", "pwf"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(pwfNameForGraph(input), expected) << input;
  }
}

TEST(FileNames, FileNameOfKeepsTheLastComponent) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"map1.pwf", "map1.pwf"}, {"sub/map1.pwf", "map1.pwf"}, {"a/b/", ""}, {"/x", "x"}, {"", ""},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(fileNameOf(input), expected) << input;
  }
}

}  // namespace
