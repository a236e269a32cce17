// The console side of conversions: the settings taken from the command line,
// the texts the user reads for each step and outcome, and the counters of the
// summary.
#pragma once

#include "convert/conversion_events.h"
#include "convert/conversion_result.h"
#include "convert/conversion_settings.h"
#include "optparse/option_values.h"

class Nodix;

ConversionSettings conversionSettingsFrom(const optparse::OptionValues& values);

// Shows each step as it is reached (console and log) and puts diagnostics in
// the log, so that both keep the order in which the conversion went.
class ConsoleConversion : public ConversionEvents {
 public:
  explicit ConsoleConversion(Nodix& nodix) : nodix_(nodix) {}

  void write(const char* level, const char* message) override;
  void reached(ConversionStep step, const ConversionResult& soFar) override;

 private:
  Nodix& nodix_;
};

// Prints the outcome line of a finished conversion (none for a PWF file that
// did not open), and a line on a picture that could not be written, and
// counts the outcome in the summary counters.
void reportConversion(Nodix& nodix, const ConversionResult& result);
