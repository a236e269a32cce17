// The credits command: collects the authors of the graph files of one or
// more directories and writes them, grouped and sorted, into CREDITS.md in
// the start directory.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/commands.h"
#include "app/credits_list.h"
#include "app/directory_visit.h"
#include "app/directory_walk.h"
#include "app/json_line.h"
#include "app/progress_line.h"
#include "core/diagnostics.h"
#include "core/english_errors.h"
#include "core/local_path.h"
#include "core/logger.h"
#include "core/platform.h"
#include "core/replacing_file.h"
#include "core/status.h"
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
void showCandidate(Console& console, const std::string& directory, const std::string& name,
                   bool loaded, const std::string& detail, const std::string& systemReason = "") {
  if (console.mode() == ConsoleMode::Json) {
    console.writeJsonLine(JsonLine()
                            .text("input", directory + "/" + name)
                            .text("outcome", loaded ? "credited" : "not_loaded")
                            .text(loaded ? "author" : "reason", detail)
                            .str());
  } else if (!loaded && !systemReason.empty()) {
    std::fprintf(console.failureStream(), "ERROR %s (%s)\n", name.c_str(), systemReason.c_str());
  } else if (!loaded) {
    std::fprintf(console.failureStream(), "ERROR %s\n", name.c_str());
  }
}

// Loads one candidate and credits it; a file that does not load is named on
// the console and left out.
bool creditGraph(Console& console, const std::string& directory, const std::string& name,
                 CreditsList& credits) {
  Graph graph;
  const Status loaded = loadGraphFile(graph, ".", name.c_str(), "Graph", Logger::instance());
  if (!loaded.ok()) {
    const int error = loaded.systemError();
    const std::string systemReason = error != 0 ? platform::describeError(error) : "";
    showCandidate(console, directory, name, false, loaded.describeInEnglish(), systemReason);
    return false;
  }
  credits.credit(graph.author, graphDisplayName(name), creditsAuthorTable());
  showCandidate(console, directory, name, true, graph.author);
  return true;
}

// Credits every graph file lying in the current directory. A failure when
// the directory cannot be read.
Status collectCredits(Console& console, const std::string& directory, CreditsList& credits) {
  std::vector<std::string> names;
  const Status listed = listEntryNames(".", names);
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const std::string& name) { return !isCandidate(name); }),
              names.end());
  // The count of graphs collected so far is shown only to a person at a
  // terminal; in a pipe or a file it would be noise.
  ProgressLine progress(console.mode());
  int collected = 0;
  for (size_t done = 0; done < names.size(); ++done) {
    progress.erase();
    if (creditGraph(console, directory, names[done], credits)) {
      ++collected;
    }
    const std::string next = done + 1 < names.size() ? names[done + 1] : "";
    progress.show(progressText("Collected " + std::to_string(collected) + " graphs in " +
                                   directory,
                               done + 1, names.size(), next));
  }
  progress.erase();
  // The empty line that ended the old counter stays: scripts may count lines.
  if (console.mode() == ConsoleMode::Texts) {
    std::printf("\n");
  }
  return listed;
}

// Writes the whole text, replacing an existing file only once the new one is
// complete. A failure names the system's reason for the call that failed; a
// failed flush on close counts too.
Status writeCreditsFile(const std::string& text) {
  ReplacingFile file(kCreditsFileName, FileMode::Text);
  if (!file.open() || !file.write(text.data(), text.size()) || !file.commit()) {
    const int error = errno;
    return Status::systemFailure("unable to write the credits file", error,
                                 fileFailureReason(kCreditsFileName, error));
  }
  return Status();
}

// A directory whose graphs could not all be seen: the message (kept by quiet
// runs) or its --json line.
void showDirectoryFailure(Console& console, const std::string& directory,
                          const std::string& reason, const std::string& message) {
  console.printEssential("%s", message.c_str());
  if (console.mode() == ConsoleMode::Json) {
    console.writeJsonLine(JsonLine()
                            .text("input", directory)
                            .text("outcome", "directory_failed")
                            .text("reason", englishSystemText(reason))
                            .str());
  }
}

void showCreditsFile(Console& console, const char* outcome, const std::string& reason) {
  if (console.mode() == ConsoleMode::Json) {
    console.writeJsonLine(JsonLine()
                            .text("output", kCreditsFileName)
                            .text("outcome", outcome)
                            .text("reason", englishSystemText(reason))
                            .str());
  }
}

enum class Scan { Done, Failed, Lost };

// Credits the graphs of one directory. Lost: the start directory could not
// be made current again, so CREDITS.md has no right place any more.
Scan scanDirectory(Console& console, const std::string& directory, CreditsList& credits) {
  DirectoryVisit visit{nativePath(directory)};
  if (visit.failure() == DirectoryVisit::Failure::ReadingStart) {
    const std::string& reason = visit.status().systemText();
    showDirectoryFailure(console, directory, reason,
                         "Unable to read the current directory (" + reason + ").");
    return Scan::Failed;
  }
  if (!visit.entered()) {
    const std::string& reason = visit.status().systemText();
    showDirectoryFailure(console, directory, reason,
                         directory + ": Unable to enter the directory (" + reason + ").");
    return Scan::Failed;
  }
  const Status walked = collectCredits(console, directory, credits);
  const bool back = visit.leave();
  if (!walked.ok()) {
    const std::string& reason = walked.systemText();
    showDirectoryFailure(console, directory, reason,
                         directory + ": Unable to read the directory (" + reason + ").");
  }
  if (!back) {
    const std::string& reason = visit.status().systemText();
    showDirectoryFailure(console, directory, reason,
                         "Unable to return to the start directory (" + reason + ").");
    return Scan::Lost;
  }
  return walked.ok() ? Scan::Done : Scan::Failed;
}

}  // namespace

int generateCredits(Console& console, const std::vector<std::string>& directories) {
  console.print("--> Starting Credits Generation\n");

  // One CREDITS.md for all the directories: written once, and only when
  // every directory could be read, so that an incomplete list never
  // replaces a complete one.
  CreditsList credits;
  bool complete = true;
  for (const std::string& directory : directories) {
    const Scan scan = scanDirectory(console, directory, credits);
    complete = complete && scan == Scan::Done;
    if (scan == Scan::Lost) {
      break;
    }
  }
  if (!complete) {
    showCreditsFile(console, "not_written", "a directory could not be read");
    return kExitFailure;
  }

  const Status written = writeCreditsFile(formatCredits(credits));
  if (!written.ok()) {
    const std::string& reason = written.systemText();
    console.printEssential("%s: Unable to write the credits file (%s).", kCreditsFileName,
                           reason.c_str());
    showCreditsFile(console, "write_failed", reason);
    return kExitFailure;
  }
  showCreditsFile(console, "written", "");
  console.print("\n<-- Ending Credits Generation");
  return kExitSuccess;
}
