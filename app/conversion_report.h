// The console side of conversions: the settings taken from the command line,
// the texts the user reads for each step and outcome, and the counters of the
// summary.
#pragma once

#include <string>

#include "convert/conversion_events.h"
#include "convert/conversion_result.h"
#include "convert/conversion_settings.h"
#include "optparse/option_values.h"

class Nodix;

ConversionSettings conversionSettingsFrom(const optparse::OptionValues& values);

// Shows each step as it is reached (console and log) and puts diagnostics in
// the log, warnings on the console too, so that both keep the order in which
// the conversion went.
class ConsoleConversion : public ConversionEvents {
 public:
  explicit ConsoleConversion(Nodix& nodix) : nodix_(nodix) {}

  void write(const char* level, const char* message) override;
  void reached(ConversionStep step, const ConversionResult& soFar) override;

 private:
  Nodix& nodix_;
};

// The paths of a result as seen from the start directory. A directory
// conversion names its files by bare names inside the converted directory
// and its output directory; these prefixes make the paths of the JSON lines
// whole again. Empty: the path as the result holds it.
struct ShownPaths {
  std::string inputDirectory;
  std::string outputDirectory;
};

// Whether the outcome makes the run end with 254: nothing confirmed written.
bool conversionFailed(ConversionOutcome outcome);

// The outcome's word in the JSON lines.
const char* outcomeName(ConversionOutcome outcome);

// Counts the outcome of a finished conversion in the summary counters and
// shows it: the outcome line (none for a PWF file that did not open), which
// quiet runs keep only for a failure, or the JSON line of --json runs; and a
// line on a picture that could not be written. The log gets the outcome line
// in every mode.
void reportConversion(Nodix& nodix, const ConversionResult& result, const ShownPaths& shown = {});

// A name the convert command could not convert at all: the message (kept by
// quiet runs, logged) or, in --json runs, the file's JSON line with the
// outcome word and the reason.
void reportNameFailure(Nodix& nodix, const std::string& input, const char* outcome,
                       const std::string& reason, const std::string& message);

// The summary object of --json runs: {"summary":{...the ten counters...}}.
void printJsonSummary(Nodix& nodix);
