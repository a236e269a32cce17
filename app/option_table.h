// The program's whole command-line vocabulary and its parser texts.
#pragma once

#include "optparse/option_parser.h"

extern const char* const kVersionText;
extern const char* const kDescriptionText;
extern const char* const kUsageText;
extern const char* const kEpilogText;

// Sets the defaults, then registers the options in table order: commands,
// conversion flags, the options of batch runs, then -j.
void registerOptions(optparse::OptionParser& parser);
