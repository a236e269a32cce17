// A log that cannot be written: the run goes on as it would without the log,
// and standard error says once why the log is missing. (A start directory
// without write permission: tests/cli_test.cpp.)
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/support/process.h"
#include "tests/support/sample_inputs.h"
#include "tests/support/small_filesystem.h"
#include "tests/support/system_reason.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {


// Two files, so that the log is asked for many lines after it failed.
std::string makeMaps(const TempDir& temp) {
  const fs::path maps = temp / "maps";
  fs::create_directory(maps);
  writeFile(maps / "a.pwf", fixture::goodPwf());
  writeFile(maps / "b.pwf", fixture::goodPwf());
  return maps.string();
}

// The run with the log, from startDir, against the same run without it.
void expectRunGoesOnAndSaysOnce(const std::string& startDir, const std::string& maps,
                                int error) {
  const ProcessResult logged = runNodix({"--enable-log", "-C", maps}, startDir);
  fs::remove_all(fs::path(maps) / "graph");
  const ProcessResult plain = runNodix({"-C", maps}, startDir);
  EXPECT_EQ(logged.exitCode, 0);
  EXPECT_EQ(logged.out, plain.out);
  EXPECT_EQ(logged.err, (fs::path(startDir) / "nodix.txt").string() +
                            ": Unable to write the log file (" + systemReason(error) + ").\n");
  EXPECT_TRUE(fs::is_regular_file(fs::path(maps) / "graph/b.graph"));
}

TEST(UnwritableLog, FullDiskIsSaidOnceAndTheRunGoesOn) {
  SmallFilesystem disk;
  if (!disk.mounted()) {
    GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root)";
  }
  TempDir temp;
  const std::string maps = makeMaps(temp);
  disk.fill();
  expectRunGoesOnAndSaysOnce(disk.str(), maps, ENOSPC);
}

TEST(UnwritableLog, DirectoryInTheLogsPlaceIsSaidOnceAndTheRunGoesOn) {
  TempDir temp;
  const std::string maps = makeMaps(temp);
  fs::create_directory(temp / "start");
  fs::create_directory(temp / "start/nodix.txt");
  expectRunGoesOnAndSaysOnce((temp / "start").string(), maps, EISDIR);
}

}  // namespace
