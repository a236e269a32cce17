// The counters of a conversion run, and the exit status they give.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 254;
// The option parser's own status after an option error.
constexpr int kExitOptionError = 2;

struct RunSummary {
  // The ten counters of the summary block; outcome_table.h says which
  // outcome moves which.
  int32_t processed = 0;
  int32_t opened = 0;
  int32_t bad = 0;
  int32_t good = 0;
  int32_t fixed = 0;
  int32_t saved = 0;
  int32_t exceptions = 0;
  int32_t formatErrors = 0;
  int32_t unsaved = 0;
  int32_t unsavedGood = 0;
  // Everything that fails the run: files in either direction, names that
  // cannot be converted, entries a directory pass had to skip, outputs
  // refused because an earlier input of the run writes them. The
  // graph-to-PWF direction moves none of the ten counters above, so only
  // this one tells that a run of graph files failed.
  int32_t failures = 0;

  int exitStatus() const { return failures == 0 ? kExitSuccess : kExitFailure; }
};

// One line of the summary block and its key in the JSON summary.
struct SummaryLine {
  const char* format;
  const char* jsonKey;
  int32_t RunSummary::*counter;
};

// The summary block's lines in print order; the JSON summary keeps it too.
// The failure count comes last, so that the ten older lines keep their
// places for the scripts that read them.
inline constexpr SummaryLine kSummaryLines[] = {
    {"Processed: %d", "processed", &RunSummary::processed},
    {"Opened: %d", "opened", &RunSummary::opened},
    {"Bad: %d", "bad", &RunSummary::bad},
    {"Good: %d", "good", &RunSummary::good},
    {"Fixed: %d", "fixed", &RunSummary::fixed},
    {"Saved: %d", "saved", &RunSummary::saved},
    {"Exceptions: %d", "exceptions", &RunSummary::exceptions},
    {"Format Errors: %d", "formatErrors", &RunSummary::formatErrors},
    {"Unsaved: %d", "unsaved", &RunSummary::unsaved},
    {"Unsaved (Good): %d", "unsavedGood", &RunSummary::unsavedGood},
    {"Failed: %d", "failed", &RunSummary::failures},
};
