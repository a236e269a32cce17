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

}  // namespace
