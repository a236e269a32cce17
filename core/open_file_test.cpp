#include "core/open_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tests/support/temp_dir_test.h"

namespace fs = std::filesystem;

namespace {

using OpenFileTest = TempDirTest;

// Creating, writing and appending a plain file, and reading it back.
TEST_F(OpenFileTest, RegularFilesOpenEveryWay) {
  std::FILE* written = openForWriting(path("a").c_str(), FileMode::Binary);
  ASSERT_NE(written, nullptr);
  std::fputs("ab", written);
  ASSERT_EQ(std::fclose(written), 0);
  std::FILE* appended = openForAppending(path("a").c_str(), FileMode::Binary);
  ASSERT_NE(appended, nullptr);
  std::fputs("c", appended);
  ASSERT_EQ(std::fclose(appended), 0);

  std::FILE* read = openForReading(path("a").c_str());
  ASSERT_NE(read, nullptr);
  char text[8] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof(text), read), 3u);
  std::fclose(read);
  EXPECT_STREQ(text, "abc");
  EXPECT_TRUE(isWritable(path("a").c_str()));

  EXPECT_EQ(openForReading(path("missing").c_str()), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

#ifndef _WIN32
// With or without a process at its other end, a FIFO is refused at once.
TEST_F(OpenFileTest, FifosAreRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  for (bool peer : {false, true}) {
    // A reader at the other end lets an open for writing through to the check.
    const int other = peer ? ::open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK) : -1;
    ASSERT_EQ(peer, other >= 0);
    EXPECT_EQ(openForReading(path("fifo").c_str()), nullptr) << peer;
    EXPECT_EQ(errno, ENXIO);
    EXPECT_EQ(openForWriting(path("fifo").c_str(), FileMode::Binary), nullptr) << peer;
    EXPECT_EQ(errno, ENXIO);
    EXPECT_EQ(openForAppending(path("fifo").c_str(), FileMode::Text), nullptr) << peer;
    EXPECT_EQ(errno, ENXIO);
    if (other >= 0) ::close(other);
  }
  EXPECT_TRUE(fs::is_fifo(path("fifo")));
}

bool opensAndCloses(std::FILE* file) { return file != nullptr && std::fclose(file) == 0; }

TEST_F(OpenFileTest, DevicesOpenAsBefore) {
  EXPECT_TRUE(opensAndCloses(openForReading("/dev/null")));
  EXPECT_TRUE(opensAndCloses(openForWriting("/dev/null", FileMode::Binary)));
  EXPECT_TRUE(opensAndCloses(openForAppending("/dev/null", FileMode::Text)));
  EXPECT_TRUE(isWritable("/dev/null"));
}

// The probe of a file about to be replaced creates nothing, not even the
// missing target of a link.
TEST_F(OpenFileTest, TheWritabilityProbeCreatesNothing) {
  fs::create_symlink(dir / "target", dir / "dangling");
  EXPECT_FALSE(isWritable(path("dangling").c_str()));
  EXPECT_FALSE(isWritable(path("missing").c_str()));
  EXPECT_FALSE(fs::exists(dir / "target"));
  EXPECT_FALSE(fs::exists(dir / "missing"));

  std::FILE* file = std::fopen(path("kept").c_str(), "wb");
  std::fputs("old", file);
  std::fclose(file);
  EXPECT_TRUE(isWritable(path("kept").c_str()));
  EXPECT_EQ(fs::file_size(dir / "kept"), 3u);
}
#endif

}  // namespace
