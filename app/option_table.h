// The program's whole command-line vocabulary, its parser texts, and the one
// place that reads the parsed values: everything else takes RunOptions.
#pragma once

#include <optional>

#include "app/run_options.h"
#include "optparse/option_parser.h"

extern const char* const kVersionText;
extern const char* const kDescriptionText;
extern const char* const kUsageText;
extern const char* const kEpilogText;

// Sets the defaults, then registers the options in table order: commands,
// conversion flags, the options of batch runs, then -j.
void registerOptions(optparse::OptionParser& parser);

// A parser with the program's texts and options.
optparse::OptionParserExcept programParser();

// The options of the run, or, when the parser has already said all there is
// to say (help, version, an option error such as a bad host or -j number),
// the status the process ends with.
struct ParsedCommandLine {
  std::optional<RunOptions> options;
  int exitStatus = 0;
};

ParsedCommandLine parseCommandLine(optparse::OptionParserExcept& parser, int argc, char** argv);
