// The credits command: collects the authors of the graph files of a directory
// and writes them, grouped and sorted, into CREDITS.md in the start directory.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/credits_list.h"
#include "app/directory_visit.h"
#include "app/directory_walk.h"
#include "app/nodix.h"
#include "core/logger.h"
#include "core/replacing_file.h"
#include "graph/graph_file.h"

namespace fs = std::filesystem;

namespace {

// Judged by the bare name in the current directory (the scanned one during the
// walk): a graph-named regular file lying directly in it.
bool isCandidate(const std::string& name) {
  if (name.find("graph") == std::string::npos) {
    return false;
  }
  std::error_code ignored;
  return fs::is_regular_file(fs::path(name), ignored);
}

// Loads one candidate and credits it; a file that does not load is named on
// the console and left out.
bool creditGraph(Nodix& nodix, const std::string& name, CreditsList& credits) {
  if (!loadGraphFile(nodix, ".", name.c_str(), "Graph", Logger::instance())) {
    std::printf("ERROR %s\n", name.c_str());
    return false;
  }
  credits.credit(nodix.author, graphDisplayName(name), creditsAuthorTable());
  return true;
}

// Walks the tree below the current directory. Every entry is looked up by its
// bare name in the current directory, so a name found deeper in the tree only
// counts when the scanned directory holds a file of that name. False, with the
// reason, when the directory itself cannot be read.
bool collectCredits(Nodix& nodix, CreditsList& credits, std::string& error) {
  std::vector<std::string> names;
  const bool listed = listEntryNames(".", names, error);
  int collected = 0;
  for (const std::string& name : names) {
    if (isCandidate(name) && creditGraph(nodix, name, credits)) {
      // "\r" instead of a line feed: each count overwrites the one before.
      std::printf("Collected %d graphs\r", ++collected);
      std::fflush(stdout);
    }
  }
  std::printf("\n");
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

}  // namespace

int Nodix::generateCredits(const std::string& directory) {
  print("--> Starting Credits Generation\n");

  DirectoryVisit visit{fs::path(directory)};
  if (visit.failure() == DirectoryVisit::Failure::ReadingStart) {
    print("Unable to read the current directory (%s).", visit.error().message().c_str());
    return kExitFailure;
  }
  if (!visit.entered()) {
    print("%s: Unable to enter the directory (%s).", directory.c_str(),
          visit.error().message().c_str());
    return kExitFailure;
  }

  CreditsList credits;
  std::string walkError;
  const bool walked = collectCredits(*this, credits, walkError);
  const bool back = visit.leave();
  if (!walked) {
    print("%s: Unable to read the directory (%s).", directory.c_str(), walkError.c_str());
  }
  if (!back) {
    // CREDITS.md belongs in the start directory; writing it anywhere else
    // would leave a stray file.
    print("Unable to return to the start directory (%s).", visit.error().message().c_str());
  }
  if (!walked || !back) {
    return kExitFailure;
  }

  int writeError = 0;
  if (!writeCreditsFile(formatCredits(credits), writeError)) {
    print("%s: Unable to write the credits file (%s).", kCreditsFileName,
          std::strerror(writeError));
    return kExitFailure;
  }
  print("\n<-- Ending Credits Generation");
  return kExitSuccess;
}
