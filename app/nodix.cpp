#include "app/nodix.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "app/option_table.h"
#include "core/format_pool.h"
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
    setUpLog();
  } catch (const optparse::ParserExit&) {
    // The parser has already printed help, version or the error; the run ends here.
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

void Nodix::resetCounters() {
  processed = bad = good = fixed = saved = 0;
  exceptions = formatErrors = opened = unsaved = unsavedGood = 0;
}

bool Nodix::flag(const char* dest) const { return static_cast<bool>(values.get(dest)); }

int Nodix::run() {
  if (values.isSet("check_graph")) {
    return checkGraph(values.get("check_graph").text());
  }
  if (values.isSet("info_graph")) {
    return infoGraph(values.get("info_graph").text());
  }
  std::printf("%s\n", parser.formatVersion().c_str());
  std::fflush(stdout);
  resetCounters();
  if (flag("enable_log")) {
    Logger::instance().setDisabled(false);
  }
  if (values.isSet("svg_graph")) {
    return drawGraph(values.get("svg_graph").text());
  }
  if (values.isSet("generate_credits")) {
    return generateCredits(values.get("generate_credits").text());
  }
  if (values.isSet("convert")) {
    int result = convert(values.get("convert").text());
    if (result != kNotHandled) {
      return result;
    }
  }
  if (values.isSet("download_graph")) {
    return downloadGraph(values.get("download_graph").text());
  }
  if (values.isSet("upload_graph")) {
    return uploadGraph(values.get("upload_graph").text());
  }
  parser.printHelp();
  return kExitSuccess;
}

void Nodix::print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = formatTempV(format, args);
  va_end(args);
  std::puts(text);
  const char* trimmed = copyTemp(trim(text).c_str());
  Logger& logger = Logger::instance();
  logger.writeLine(kLevelInfo, trimmed);
  logger.notify(trimmed);
}
