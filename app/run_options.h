// What one run was asked for, read once from the command line (see
// option_table.h), so that the commands take typed fields and a misspelt
// option name cannot slip through to run time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "convert/conversion_settings.h"

// What the console shows: every text, only failures, each as one line on
// standard error (-q), or one JSON object per line instead of the texts
// (--json). The log gets the same lines in every mode.
enum class ConsoleMode { Texts, Quiet, Json };

struct RunOptions {
  // The command options, each holding the name given after it; empty when
  // the option was not given.
  std::optional<std::string> check;     // -V
  std::optional<std::string> info;      // -I
  std::optional<std::string> svg;       // -S
  std::optional<std::string> html;      // -H
  std::optional<std::string> gltf;      // -G
  std::optional<std::string> credits;   // -L
  std::optional<std::string> convert;   // -C
  std::optional<std::string> download;  // -D
  std::optional<std::string> upload;    // -U
  // The positional words: more names for the command, or the names of a
  // run that gives no command.
  std::vector<std::string> arguments;

  ConversionSettings conversion;
  bool printSummary = true;  // not --no-print-summary
  bool enableLog = false;    // --enable-log
  bool force = false;        // -f
  ConsoleMode console = ConsoleMode::Texts;
  // -o; empty: results go beside their inputs.
  std::string outputDir;
  // Files a directory conversion works on at once (-j, or the processors).
  int jobs = 1;
  // --download-host and --upload-host; empty: the hosts fixed at build time.
  std::string downloadHost;
  std::string uploadHost;
  // --timeout: the most one download or upload may take, in seconds.
  int transferSeconds = 120;
};
