// The program from the top: the command line is read once into RunOptions,
// then runCommand picks the one command the run asks for. A conversion goes
// main -> runCommand -> convertNames (convert_command.cpp) -> convertPwfToGraph
// (convert/conversion.cpp) -> saveGraphFile (graph/graph_file.cpp).
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_names.h"
#include "app/commands.h"
#include "app/console.h"
#include "app/convert_command.h"
#include "app/option_table.h"
#include "app/run_options.h"
#include "app/run_summary.h"
#include "core/fatal.h"
#include "core/platform.h"
#include "optparse/option_parser.h"

namespace {

// Runs a command that works on one name at a time on the option's name and
// on every positional word.
int onEveryName(const std::string& first, const RunOptions& options, const NameCommand& command) {
  return runOnEveryName(commandNames(first, options.arguments), command);
}

// Tests the commands in a fixed order and runs the first one asked for.
// Check and info come before the banner and before the log can start, so
// that their output is their JSON lines alone.
int runCommand(const RunOptions& options, const optparse::OptionParser& parser) {
  if (options.check) {
    return onEveryName(*options.check, options, checkGraph);
  }
  if (options.info) {
    return onEveryName(*options.info, options, infoGraph);
  }
  Console console(options.console);
  if (options.console == ConsoleMode::Texts) {
    std::printf("%s\n", parser.formatVersion().c_str());
    std::fflush(stdout);
  }
  if (options.enableLog) {
    switchLogOn();
  }
  if (options.svg) {
    return onEveryName(*options.svg, options,
                       [&](const std::string& name) { return drawGraph(console, name); });
  }
  if (options.html) {
    return onEveryName(*options.html, options,
                       [&](const std::string& name) { return viewGraph(console, name); });
  }
  if (options.gltf) {
    return onEveryName(*options.gltf, options,
                       [&](const std::string& name) { return modelGraph(console, name); });
  }
  if (options.credits) {
    return generateCredits(console, commandNames(*options.credits, options.arguments));
  }
  RunSummary summary;
  if (options.convert) {
    const std::vector<std::string> names = commandNames(*options.convert, options.arguments);
    if (!convertLeavesRunToNextCommand(options, names)) {
      return convertNames(options, console, summary, names);
    }
  }
  if (options.download) {
    return onEveryName(*options.download, options,
                       [&](const std::string& name) { return downloadGraph(options, name); });
  }
  if (options.upload) {
    return onEveryName(*options.upload, options,
                       [&](const std::string& name) { return uploadGraph(options, name); });
  }
  // Names alone, as when files are dropped onto the program, are converted
  // just as -C would convert them, failures and all.
  if (!options.arguments.empty()) {
    return convertNames(options, console, summary, options.arguments);
  }
  // Only a run without any argument gets here: the help is what it asks for.
  parser.printHelp();
  return kExitSuccess;
}

bool givesCommand(const RunOptions& options) {
  return options.check || options.info || options.svg || options.html || options.gltf ||
         options.credits || options.convert || options.download || options.upload;
}

// Options that only change how names are handled, with no name and no
// command: a slip (a name forgotten, or lost to a typo) that gets the parser's
// error lines rather than the help.
int refuseRunWithoutNames(optparse::OptionParser& parser) {
  try {
    parser.error("no name to convert and no command given");
  } catch (const optparse::ParserExit& exit) {
    return exit.status();
  }
  return kExitOptionError;
}

int runNodix(int argc, char** argv) {
  // Every name inside the program is UTF-8, whatever the system's code page.
  std::vector<std::string> arguments = platform::utf8Arguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) {
    pointers.push_back(&argument[0]);
  }
  pointers.push_back(nullptr);
  platform::setProgramLocale();
  optparse::OptionParserExcept parser = programParser();
  const ParsedCommandLine parsed =
      parseCommandLine(parser, static_cast<int>(arguments.size()), pointers.data());
  if (!parsed.options) {
    // 0 after help or version, the parser's status after an option error.
    return parsed.exitStatus;
  }
  const bool anyArgument = arguments.size() > 1;
  if (anyArgument && !givesCommand(*parsed.options) && parsed.options->arguments.empty()) {
    return refuseRunWithoutNames(parser);
  }
  setUpLog();
  return runCommand(*parsed.options, parser);
}

}  // namespace

int main(int argc, char** argv) {
  installOutOfMemoryHandler();
  // Output piped into a reader that quit early must not cut a conversion short.
  platform::ignoreBrokenPipe();
  platform::useUtf8Console();
  const int status = runNodix(argc, argv);
  // A window opened for this run alone would close before its last lines
  // could be read.
  platform::holdConsoleIfAlone();
  return status;
}
