#include "core/logger.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "core/format_pool.h"
#include "core/local_path.h"

Logger& Logger::instance() {
  static Logger logger;
  return logger;
}

void Logger::initialize(const char* fileName, size_t length, Lambda callback) {
  callback_ = std::move(callback);
  fileName_ = length == 0 ? std::string(fileName) : std::string(fileName, length);
  disabled_ = false;
}

static const char* localTimeStamp() {
  std::time_t now = std::time(nullptr);
  char* buffer = FormatPool::instance().next();
  if (const std::tm* local = std::localtime(&now)) {
    std::strftime(buffer, FormatPool::kBufferSize, "%Y-%m-%d %H:%M:%S", local);
  }
  return buffer;
}

void Logger::writeLine(const char* level, const char* message) {
  if (disabled_) {
    return;
  }
  const char* stamp = localTimeStamp();
  // Text mode: the platform's line end (CR LF on Windows) ends every line.
  std::FILE* file = openFile(fileName_, "at");
  const char* line = formatTemp("%s (%s): %s\n", stamp, level, message);
  if (file == nullptr) {
    return;
  }
  std::fputs(line, file);
  std::fclose(file);
}

void Logger::write(const char* level, const char* message) {
  writeLine(level, message);
  notify(message);
}

void Logger::notify(const char* message) const {
  if (callback_) {
    callback_(message);
  }
}
