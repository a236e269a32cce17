// Console texts the end-to-end tests expect again and again: the banner,
// the lines of a graph that converts cleanly, and the summary block.
#pragma once

#include <string>

// The first line of every run but -V, -I, -q and --json.
inline const std::string kBanner =
    "Orvo Nodix 2.1, an internal tool for managing orvo graph files.\n";

// The console lines of a consistent graph that is thinned, up to its save.
inline std::string goodLinesUntilSave(const std::string& graph) {
  return graph + ": Starting convert...\n" + graph + ": Nodes OK.\n" + graph +
         ": Clearing useless connections.\n\n";
}

// The console lines of a consistent graph that is thinned and saved.
inline std::string goodLines(const std::string& graph) {
  return goodLinesUntilSave(graph) + graph + ": File saved.\n";
}

// The summary block with its ten counters and the failure count: every PWF
// file processed and not saved, and otherFailures more (graph files, names,
// refused or skipped entries, companions and pictures).
inline std::string summary(int processed, int opened, int bad, int good, int fixed, int saved,
                           int formatErrors, int unsaved, int unsavedGood, int exceptions = 0,
                           int otherFailures = 0) {
  const int failed = processed - saved + otherFailures;
  return "\n-------------Summary----------------\n"
         "Processed: " + std::to_string(processed) + "\n"
         "Opened: " + std::to_string(opened) + "\n"
         "Bad: " + std::to_string(bad) + "\n"
         "Good: " + std::to_string(good) + "\n"
         "Fixed: " + std::to_string(fixed) + "\n"
         "Saved: " + std::to_string(saved) + "\n"
         "Exceptions: " + std::to_string(exceptions) + "\n"
         "Format Errors: " + std::to_string(formatErrors) + "\n"
         "Unsaved: " + std::to_string(unsaved) + "\n"
         "Unsaved (Good): " + std::to_string(unsavedGood) + "\n"
         "Failed: " + std::to_string(failed) + "\n"
         "------------------------------------\n";
}
