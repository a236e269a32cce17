#include "app/console.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/format_pool.h"
#include "core/local_path.h"
#include "core/logger.h"
#include "core/platform.h"
#include "core/strings.h"

void Console::emit(bool toConsole, const char* text) {
  if (toConsole) {
    std::puts(text);
  }
  const char* trimmed = copyTemp(trim(text).c_str());
  Logger& logger = Logger::instance();
  logger.writeLine(kLevelInfo, trimmed);
  logger.notify(trimmed);
}

void Console::print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = formatTempV(format, args);
  va_end(args);
  emit(mode_ == ConsoleMode::Texts, text);
}

void Console::printEssential(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = formatTempV(format, args);
  va_end(args);
  if (mode_ == ConsoleMode::Quiet) {
    // Scripts read a quiet run's standard output as "all went well"; what
    // went wrong is one line on standard error, whatever the text's own
    // empty lines.
    const std::string line = trim(text);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  }
  emit(mode_ == ConsoleMode::Texts, text);
}

std::FILE* Console::failureStream() const {
  return mode_ == ConsoleMode::Texts ? stdout : stderr;
}

void Console::writeJsonLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void setUpLog() {
  char directory[FormatPool::kMaxText] = {};
  std::string fileName;
  if (platform::currentDirectory(directory, sizeof(directory))) {
    // Not a pool text: a deep start directory would cut the name, and the log
    // would then be appended to some other file such as "nodi".
    fileName = std::string(directory) + "/nodix.txt";
  }
  Logger& logger = Logger::instance();
  logger.initialize(fileName.c_str(), fileName.size(), nullptr);
  logger.setDisabled(true);
}

void switchLogOn() {
  Logger& logger = Logger::instance();
  logger.setDisabled(false);
  // The log is refused rather than waited on; the user asked for it, so say
  // so, once: the logger stays off and never adds a complaint of its own.
  const std::string& fileName = logger.fileName();
  if (isFifoOrSocket(fileName)) {
    logger.setDisabled(true);
    std::fprintf(stderr, "%s: Unable to log into a FIFO or a socket.\n", fileName.c_str());
  }
}
