// The credits command: collects the authors of the graph files of one or
// more directories and writes them, grouped and sorted, into CREDITS.md in
// the start directory.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/credits_list.h"
#include "app/directory_visit.h"
#include "app/directory_walk.h"
#include "app/json_line.h"
#include "app/nodix.h"
#include "core/diagnostics.h"
#include "core/english_errors.h"
#include "core/local_path.h"
#include "core/logger.h"
#include "core/platform.h"
#include "core/replacing_file.h"
#include "graph/graph_file.h"

namespace fs = std::filesystem;

namespace {

// Judged by the bare name in the current directory (the scanned one during the
// walk): a graph-named regular file.
bool isCandidate(const std::string& name) {
  if (name.find("graph") == std::string::npos) {
    return false;
  }
  std::error_code ignored;
  return fs::is_regular_file(nativePath(name), ignored);
}

// Shows one graph's fate: a --json line for every candidate (with its author,
// or why it did not load), and in the other modes the name of a graph that
// did not load. Neither is logged.
void showCandidate(Nodix& nodix, const std::string& directory, const std::string& name,
                   bool loaded, const std::string& detail, const std::string& systemReason = "") {
  if (nodix.console == ConsoleMode::Json) {
    nodix.writeJsonLine(JsonLine()
                            .text("input", directory + "/" + name)
                            .text("outcome", loaded ? "credited" : "not_loaded")
                            .text(loaded ? "author" : "reason", detail)
                            .str());
  } else if (!loaded && !systemReason.empty()) {
    std::printf("ERROR %s (%s)\n", name.c_str(), systemReason.c_str());
  } else if (!loaded) {
    std::printf("ERROR %s\n", name.c_str());
  }
}

// Loads one candidate and credits it; a file that does not load is named on
// the console and left out.
bool creditGraph(Nodix& nodix, const std::string& directory, const std::string& name,
                 CreditsList& credits) {
  ErrorKeeper log(Logger::instance());
  errno = 0;
  if (!loadGraphFile(nodix, ".", name.c_str(), "Graph", log)) {
    const std::string systemReason = errno != 0 ? platform::describeError(errno) : "";
    showCandidate(nodix, directory, name, false,
                  withEnglishSystemText(log.lastErrorOr("unable to load"), systemReason),
                  systemReason);
    return false;
  }
  credits.credit(nodix.author, graphDisplayName(name), creditsAuthorTable());
  showCandidate(nodix, directory, name, true, nodix.author);
  return true;
}

// Credits every graph file lying in the current directory. False, with the
// reason, when the directory cannot be read.
bool collectCredits(Nodix& nodix, const std::string& directory, CreditsList& credits,
                    std::string& error) {
  std::vector<std::string> names;
  const bool listed = listEntryNames(".", names, error);
  const bool progress = nodix.console == ConsoleMode::Texts;
  int collected = 0;
  for (const std::string& name : names) {
    if (isCandidate(name) && creditGraph(nodix, directory, name, credits) && progress) {
      // "\r" instead of a line feed: each count overwrites the one before.
      std::printf("Collected %d graphs\r", ++collected);
      std::fflush(stdout);
    }
  }
  if (progress) {
    std::printf("\n");
  }
  return listed;
}

// Writes the whole text, replacing an existing file only once the new one is
// complete. On failure `error` holds the errno of the call that failed; a
// failed flush on close counts too.
bool writeCreditsFile(const std::string& text, int& error) {
  ReplacingFile file(kCreditsFileName, FileMode::Text);
  if (!file.open() || !file.write(text.data(), text.size()) || !file.commit()) {
    error = errno;
    return false;
  }
  return true;
}

// A directory whose graphs could not all be seen: the message (kept by quiet
// runs) or its --json line.
void showDirectoryFailure(Nodix& nodix, const std::string& directory, const std::string& reason,
                          const std::string& message) {
  nodix.printEssential("%s", message.c_str());
  if (nodix.console == ConsoleMode::Json) {
    nodix.writeJsonLine(JsonLine()
                            .text("input", directory)
                            .text("outcome", "directory_failed")
                            .text("reason", englishSystemText(reason))
                            .str());
  }
}

void showCreditsFile(Nodix& nodix, const char* outcome, const std::string& reason) {
  if (nodix.console == ConsoleMode::Json) {
    nodix.writeJsonLine(JsonLine()
                            .text("output", kCreditsFileName)
                            .text("outcome", outcome)
                            .text("reason", englishSystemText(reason))
                            .str());
  }
}

enum class Scan { Done, Failed, Lost };

// Credits the graphs of one directory. Lost: the start directory could not
// be made current again, so CREDITS.md has no right place any more.
Scan scanDirectory(Nodix& nodix, const std::string& directory, CreditsList& credits) {
  DirectoryVisit visit{nativePath(directory)};
  if (visit.failure() == DirectoryVisit::Failure::ReadingStart) {
    const std::string reason = visit.error().message();
    showDirectoryFailure(nodix, directory, reason,
                         "Unable to read the current directory (" + reason + ").");
    return Scan::Failed;
  }
  if (!visit.entered()) {
    const std::string reason = visit.error().message();
    showDirectoryFailure(nodix, directory, reason,
                         directory + ": Unable to enter the directory (" + reason + ").");
    return Scan::Failed;
  }
  std::string walkError;
  const bool walked = collectCredits(nodix, directory, credits, walkError);
  const bool back = visit.leave();
  if (!walked) {
    showDirectoryFailure(nodix, directory, walkError,
                         directory + ": Unable to read the directory (" + walkError + ").");
  }
  if (!back) {
    const std::string reason = visit.error().message();
    showDirectoryFailure(nodix, directory, reason,
                         "Unable to return to the start directory (" + reason + ").");
    return Scan::Lost;
  }
  return walked ? Scan::Done : Scan::Failed;
}

}  // namespace

int Nodix::generateCredits(const std::vector<std::string>& directories) {
  print("--> Starting Credits Generation\n");

  // One CREDITS.md for all the directories: written once, and only when
  // every directory could be read, so that an incomplete list never
  // replaces a complete one.
  CreditsList credits;
  bool complete = true;
  for (const std::string& directory : directories) {
    const Scan scan = scanDirectory(*this, directory, credits);
    complete = complete && scan == Scan::Done;
    if (scan == Scan::Lost) {
      break;
    }
  }
  if (!complete) {
    showCreditsFile(*this, "not_written", "a directory could not be read");
    return kExitFailure;
  }

  int writeError = 0;
  if (!writeCreditsFile(formatCredits(credits), writeError)) {
    const std::string reason = fileFailureReason(kCreditsFileName, writeError);
    printEssential("%s: Unable to write the credits file (%s).", kCreditsFileName,
                   reason.c_str());
    showCreditsFile(*this, "write_failed", reason);
    return kExitFailure;
  }
  showCreditsFile(*this, "written", "");
  print("\n<-- Ending Credits Generation");
  return kExitSuccess;
}
