// Interrupting the real binary while it writes: the temporary files of its
// savers must go with it, and the process must still end by the signal.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>

#include "core/owned_temporaries.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/waypoint_files.h"

namespace fs = std::filesystem;

namespace {

// Every file below dir whose name says it is a saver's temporary file.
std::vector<std::string> temporaryFiles(const fs::path& dir) {
  std::vector<std::string> found;
  std::error_code error;
  // Files come and go while the walk runs; an error only ends this look.
  for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().filename().string().find(".part") != std::string::npos) {
      found.push_back(it->path().string());
    }
  }
  return found;
}

TEST(Interruption, DirectoryConversionLeavesNoTemporaryFile) {
  TempDir dir;
  // Large graphs with companions keep a temporary file open most of the time.
  const std::string pwf = fixture::pwfFileBytes(fixture::grid(32, 32));
  for (int i = 0; i < 200; ++i) {
    writeFile(dir / ("map" + std::to_string(i) + ".pwf"), pwf);
  }
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    bool signalled = false;
    ProcessResult result = runProcessAndSignal(
        nodixBinary(), {"--save-json", "-C", dir.str()}, dir.str(), signal,
        [&] { return !temporaryFiles(dir.path()).empty(); }, signalled);
    ASSERT_TRUE(signalled) << "the conversion ended before a temporary file was seen";
    EXPECT_EQ(result.signal, signal);
    EXPECT_EQ(temporaryFiles(dir.path()), std::vector<std::string>{});
  }
}

// SIGKILL gives no chance to clean up: the temporaries stay. The next run
// that writes into the directory removes them, but never the temporary of
// a process that still runs (this test's own, planted beside them).
TEST(Interruption, NextRunRemovesWhatAKilledRunLeft) {
  TempDir dir;
  const std::string pwf = fixture::pwfFileBytes(fixture::grid(32, 32));
  for (int i = 0; i < 200; ++i) {
    writeFile(dir / ("map" + std::to_string(i) + ".pwf"), pwf);
  }
  std::vector<std::string> leftovers;
  // The kill may land just after a rename; then nothing is left to clean.
  for (int attempt = 0; attempt < 5 && leftovers.empty(); ++attempt) {
    bool signalled = false;
    ProcessResult result = runProcessAndSignal(
        nodixBinary(), {"--save-json", "-f", "-C", dir.str()}, dir.str(), SIGKILL,
        [&] { return !temporaryFiles(dir.path()).empty(); }, signalled);
    ASSERT_TRUE(signalled) << "the conversion ended before a temporary file was seen";
    EXPECT_EQ(result.signal, SIGKILL);
    leftovers = temporaryFiles(dir.path());
  }
  ASSERT_FALSE(leftovers.empty()) << "no kill left a temporary file behind";
  const fs::path live = dir / ownedTemporaryName();
  writeFile(live, "still being written");

  ProcessResult second = runNodix({"-f", "-C", dir.str()}, dir.str());
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(temporaryFiles(dir.path()), std::vector<std::string>{live.string()});
  EXPECT_EQ(readFile(live), "still being written");
}

// The graph files a conversion has finished in dir/graph.
std::vector<std::string> graphsWritten(const fs::path& dir) {
  std::vector<std::string> found;
  std::error_code error;
  for (fs::directory_iterator it(dir / "graph", error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 6 && name.compare(name.size() - 6, 6, ".graph") == 0) {
      found.push_back(name);
    }
  }
  return found;
}

// With standard output going to a file (fully buffered), every graph that was
// written when the interruption came has its line in that file, and the
// process still ends by the signal. Several files at once, so that finished
// files wait for their turn when the signal arrives.
TEST(Interruption, EveryGraphWrittenHasItsLineInTheRedirectedOutput) {
  TempDir dir;
  const std::string pwf = fixture::pwfFileBytes(fixture::grid(24, 24));
  for (int i = 0; i < 120; ++i) {
    writeFile(dir / ("map" + std::to_string(100 + i) + ".pwf"), pwf);
  }
  const std::string command = "exec '" + nodixBinary() + "' -j4 -C . > out.txt";
  bool signalled = false;
  ProcessResult result = runProcessAndSignal(
      "/bin/sh", {"-c", command}, dir.str(), SIGINT,
      [&] { return graphsWritten(dir.path()).size() >= 8; }, signalled);
  ASSERT_TRUE(signalled) << "the conversion ended before eight graphs were written";
  EXPECT_EQ(result.signal, SIGINT);
  const std::vector<std::string> written = graphsWritten(dir.path());
  EXPECT_LT(written.size(), 120u) << "the interruption came too late to show anything";
  const std::string out = readFile(dir / "out.txt");
  for (const std::string& graph : written) {
    EXPECT_NE(out.find(graph + ": File saved.\n"), std::string::npos) << graph << "\n" << out;
  }
  EXPECT_EQ(temporaryFiles(dir.path()), std::vector<std::string>{});
}

}  // namespace
