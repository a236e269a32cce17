#include "app/nodix.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "app/command_names.h"
#include "app/convert_command.h"
#include "app/host_option.h"
#include "app/jobs_option.h"
#include "app/option_table.h"
#include "core/format_pool.h"
#include "core/local_path.h"
#include "core/logger.h"
#include "core/platform.h"
#include "core/strings.h"

Nodix::Nodix() = default;

Nodix& Nodix::instance() {
  // A function-local static is destroyed at process exit, after main returns.
  static Nodix nodix;
  return nodix;
}

bool Nodix::init(int argc, char** argv) {
  platform::setProgramLocale();
  configureParser();
  try {
    values = parser.parse(argc, argv);
    arguments = parser.arguments();
    checkHostOptions();
    if (conversionJobs(values) == 0) {
      parser.error("option -j/--jobs: invalid number of files at once: '" +
                   values.get("jobs").text() + "' (1 or more)");
    }
    if (transferSeconds(values) == 0) {
      parser.error("option --timeout: invalid number of seconds: '" +
                   values.get("timeout").text() + "' (1 to " +
                   std::to_string(kMaxTransferSeconds) + ")");
    }
    setUpLog();
  } catch (const optparse::ParserExit& exit) {
    // The parser has already printed help, version or the error; the run ends here.
    parserStatus_ = exit.status();
    return false;
  }
  return true;
}

void Nodix::configureParser() {
  optparse::OptionParserExcept configured;
  configured.setVersion(kVersionText);
  configured.setDescription(kDescriptionText);
  configured.setEpilog(kEpilogText);
  configured.setUsage(kUsageText);
  parser = configured;
  registerOptions(parser);
}

// A host text goes into every URL of the run, so a bad one is an option
// error like any other, reported before anything is done.
void Nodix::checkHostOptions() {
  static const char* const kHostOptions[][2] = {{"--download-host", "download_host"},
                                                {"--upload-host", "upload_host"}};
  for (const auto& [option, dest] : kHostOptions) {
    if (values.isSet(dest) && !isHostAndPort(values.get(dest).text())) {
      parser.error(std::string("option ") + option + ": invalid host: '" +
                   values.get(dest).text() + "'");
    }
  }
}

void Nodix::setUpLog() {
  char directory[FormatPool::kMaxText] = {};
  // Without a readable start directory the log has no name and stays silent.
  std::string fileName;
  if (platform::currentDirectory(directory, sizeof(directory))) {
    // Not a pool text: a deep start directory would cut the name, and the log
    // would then be appended to some other file such as "nodi".
    fileName = std::string(directory) + "/nodix.txt";
  }
  Logger& logger = Logger::instance();
  logger.initialize(fileName.c_str(), fileName.size(), [](const char*) {});
  logger.setDisabled(true);
}

void Nodix::warnIfLogUnwritable() {
  // The log is refused rather than waited on; the user asked for it, so say so.
  const std::string& fileName = Logger::instance().fileName();
  if (isFifoOrSocket(fileName)) {
    std::printf("%s: Unable to log into a FIFO or a socket.\n", fileName.c_str());
    std::fflush(stdout);
  }
}

void Nodix::resetCounters() {
  processed = bad = good = fixed = saved = 0;
  exceptions = formatErrors = opened = unsaved = unsavedGood = 0;
}

bool Nodix::flag(const char* dest) const { return static_cast<bool>(values.get(dest)); }

int Nodix::run() {
  console = flag("json")    ? ConsoleMode::Json
            : flag("quiet") ? ConsoleMode::Quiet
                            : ConsoleMode::Texts;
  if (values.isSet("check_graph")) {
    return runOnEveryName(commandNames(values, "check_graph", arguments),
                          [this](const std::string& name) { return checkGraph(name); });
  }
  if (values.isSet("info_graph")) {
    return runOnEveryName(commandNames(values, "info_graph", arguments),
                          [this](const std::string& name) { return infoGraph(name); });
  }
  if (console == ConsoleMode::Texts) {
    std::printf("%s\n", parser.formatVersion().c_str());
    std::fflush(stdout);
  }
  resetCounters();
  if (flag("enable_log")) {
    Logger::instance().setDisabled(false);
    warnIfLogUnwritable();
  }
  if (values.isSet("svg_graph")) {
    return runOnEveryName(commandNames(values, "svg_graph", arguments),
                          [this](const std::string& name) { return drawGraph(name); });
  }
  if (values.isSet("generate_credits")) {
    return generateCredits(commandNames(values, "generate_credits", arguments));
  }
  if (values.isSet("convert")) {
    int result = convertAll(commandNames(values, "convert", arguments));
    if (result != kNotHandled) {
      return result;
    }
  }
  if (values.isSet("download_graph")) {
    return runOnEveryName(commandNames(values, "download_graph", arguments),
                          [this](const std::string& name) { return downloadGraph(name); });
  }
  if (values.isSet("upload_graph")) {
    return runOnEveryName(commandNames(values, "upload_graph", arguments),
                          [this](const std::string& name) { return uploadGraph(name); });
  }
  // Names alone, as when files are dropped onto the program: converted when
  // the convert command takes every one of them.
  if (!arguments.empty() && convertTakesAll(arguments)) {
    return convertAll(arguments);
  }
  parser.printHelp();
  return kExitSuccess;
}

void Nodix::emit(bool toConsole, const char* text) {
  if (toConsole) {
    std::puts(text);
  }
  const char* trimmed = copyTemp(trim(text).c_str());
  Logger& logger = Logger::instance();
  logger.writeLine(kLevelInfo, trimmed);
  logger.notify(trimmed);
}

void Nodix::print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = formatTempV(format, args);
  va_end(args);
  emit(console == ConsoleMode::Texts, text);
}

void Nodix::printEssential(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = formatTempV(format, args);
  va_end(args);
  emit(console != ConsoleMode::Json, text);
}

void Nodix::writeJsonLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
