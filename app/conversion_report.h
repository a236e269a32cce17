// The console side of conversions: the texts the user reads for each step
// and outcome, the JSON lines, and the counters of the summary. What each
// outcome shows and counts is in outcome_table.h.
#pragma once

#include <string>

#include "app/console.h"
#include "app/run_summary.h"
#include "convert/conversion_events.h"
#include "convert/conversion_result.h"

// Shows each step as it is reached (console and log) and puts diagnostics in
// the log, warnings on the console too, so that both keep the order in which
// the conversion went.
class ConsoleConversion : public ConversionEvents {
 public:
  explicit ConsoleConversion(Console& console) : console_(console) {}

  void write(const char* level, const char* message) override;
  // Warnings always; the other levels while the log takes them.
  bool wants(const char* level) const override;
  void reached(ConversionStep step, const ConversionResult& soFar) override;

 private:
  Console& console_;
};

// The levels a ConsoleConversion wants as the log stands now, for a
// recording that a worker thread makes to replay into one later.
LevelFilter levelsConsoleConversionWants();

// The paths of a result as seen from the start directory. A directory
// conversion names its files by bare names inside the converted directory
// and its output directory; these prefixes make the paths of the JSON lines
// whole again. Empty: the path as the result holds it.
struct ShownPaths {
  std::string inputDirectory;
  std::string outputDirectory;
};

// A path as the JSON lines and messages show it: the name inside the
// directory, without a leading "./".
std::string shownPath(const std::string& directory, const std::string& name);

// The console line of a finished conversion, as its outcome's row words it;
// shown places an output directory named in a failure's reason.
std::string outcomeLine(const ConversionResult& result, const ShownPaths& shown = {});

// Counts the outcome of a finished conversion in the summary and shows it:
// the outcome line, which quiet runs show only for a failure, or the JSON
// line of --json runs; and a line on a picture that could not be written. A
// companion or picture asked for but not written fails the file. The log
// gets the outcome line in every mode.
void reportConversion(Console& console, RunSummary& summary, const ConversionResult& result,
                      const ShownPaths& shown = {});

// A name the convert command could not convert at all: counted as a failure
// of the run, and shown as the message (a failure line, logged) or, in
// --json runs, the file's JSON line with the outcome word, the reason and
// the output it would have written (empty when the name itself failed).
void reportNameFailure(Console& console, RunSummary& summary, const std::string& input,
                       const char* outcome, const std::string& reason,
                       const std::string& message, const std::string& output = "");

// The summary block, one console message a line; text runs show it.
void printSummary(Console& console, const RunSummary& summary);

// The summary object of --json runs: {"summary":{...the ten counters...}}.
void printJsonSummary(Console& console, const RunSummary& summary);
