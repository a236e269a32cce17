#include "core/logger.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <utility>

#include "core/format_pool.h"
#include "core/local_path.h"
#include "core/open_file.h"

Logger& Logger::instance() {
  static Logger logger;
  return logger;
}

Logger::~Logger() { close(); }

void Logger::initialize(const char* fileName, size_t length, Lambda callback) {
  close();
  callback_ = std::move(callback);
  fileName_ = length == 0 ? std::string(fileName) : std::string(fileName, length);
  disabled_ = false;
}

const char* Logger::localTimeStamp() {
  const std::time_t now = std::time(nullptr);
  // The local time costs a look at the time zone file on some systems; a
  // busy run writes thousands of lines within the same second.
  if (now != stampTime_ || !stampValid_) {
    stampTime_ = now;
    stampValid_ = true;
    stamp_[0] = '\0';
    if (const std::tm* local = std::localtime(&now)) {
      std::strftime(stamp_, sizeof(stamp_), "%Y-%m-%d %H:%M:%S", local);
    }
  }
  return stamp_;
}

void Logger::close() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  openFailed_ = false;
}

std::FILE* Logger::openFile() {
  if (file_ == nullptr && !openFailed_) {
    // Text mode: the platform's line end (CR LF on Windows) ends every line.
    // A FIFO in the log's place is refused rather than waited on.
    file_ = openForAppending(fileName_.c_str(), FileMode::Text);
    if (file_ == nullptr) {
      giveUp(errno);
    }
  }
  return file_;
}

void Logger::giveUp(int error) {
  // Said once: the run is worth more than its log, and a full disk would
  // otherwise repeat the complaint for every line.
  std::fprintf(stderr, "%s: Unable to write the log file (%s).\n", fileName_.c_str(),
               fileFailureReason(fileName_, error).c_str());
  std::fflush(stderr);
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  openFailed_ = true;
}

void Logger::writeLine(const char* level, const char* message) {
  if (disabled_) {
    return;
  }
  std::FILE* file = openFile();
  if (file == nullptr) {
    return;
  }
  const char* stamp = localTimeStamp();
  const char* line = formatTemp("%s (%s): %s\n", stamp, level, message);
  if (std::fputs(line, file) < 0 || std::fflush(file) != 0) {
    giveUp(errno);
  }
}

void Logger::write(const char* level, const char* message) {
  writeLine(level, message);
  notify(message);
}

bool Logger::wants(const char*) const { return !disabled_ || static_cast<bool>(callback_); }

void Logger::notify(const char* message) const {
  if (callback_) {
    callback_(message);
  }
}
