// Reading the JSON lines a run printed, as Python's json module reads them.
// Header only: it reports through GoogleTest, which only the test programs
// link.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.h"

// Every line of the text read by Python's json module and written back with
// sorted keys, so that a test compares parsed values, not the program's own
// spelling of them. A line that is not JSON fails the parse and the test.
inline std::vector<std::string> parsedJsonLines(const std::string& text) {
  static const char* const kScript =
      "import json, sys\n"
      "for line in sys.stdin.read().split('\\n')[:-1]:\n"
      "    print(json.dumps(json.loads(line), sort_keys=True, separators=(',', ':')))\n";
  ProcessResult parsed = runProcess("/usr/bin/python3", {"-c", kScript}, text, ".");
  EXPECT_EQ(parsed.exitCode, 0) << parsed.err << text;
  std::vector<std::string> lines;
  std::istringstream in(parsed.out);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}
