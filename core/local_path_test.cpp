/*
 * Tests isAbsolutePath and joinPath against a table that holds one expected answer for each
 * platform family. Then it round-trips names with letters outside any one code page through
 * writing, replacing, listing, reading, pathTaken and removal. Finally it checks that a failed
 * open leaves errno set and that the reason text is short.
 */
#include "core/local_path.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "core/input_file.h"
#include "core/platform.h"
#include "core/replacing_file.h"
#include "tests/support/system_reason.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct PathCase {
  const char* name;
  bool absolute;         // on every platform
  bool absoluteWindows;  // where names may start with a drive or a backslash
};

TEST(LocalPath, AbsoluteNamesAreUsedAsGiven) {
  const PathCase cases[] = {
      {"/home/u/x.graph", true, true},
      {"x.graph", false, false},
      {"maps/x.graph", false, false},
      {"./x.graph", false, false},
      {"../x.graph", false, false},
      {"C:\\maps\\x.graph", false, true},
      {"Z:/x.graph", false, true},
      {"c:x.graph", false, true},
      {"\\\\server\\share\\x.graph", false, true},
      {"\\\\?\\Z:\\x.graph", false, true},
      {"\\x.graph", false, true},
      {"1:x.graph", false, false},
      {"", false, false},
  };
  const bool windows = platform::hasDriveNames();
  for (const PathCase& c : cases) {
    // hasDriveNames picks the column: "C:\maps\x.graph" is expected to be absolute and kept whole
    // on Windows, but joined under "out/" elsewhere.
    const bool absolute = windows ? c.absoluteWindows : c.absolute;
    EXPECT_EQ(isAbsolutePath(c.name), absolute) << c.name;
    const std::string joined = absolute ? std::string(c.name) : "out/" + std::string(c.name);
    EXPECT_EQ(joinPath("out", c.name), joined) << c.name;
  }
}

class LocalFiles : public ::testing::Test {
 protected:
  // Builds names under the test's temporary directory with a forward slash, the same form that
  // joinPath produces.
  std::string path(const std::string& utf8Name) const { return utf8Path(dir) + "/" + utf8Name; }

  TempDir temp;
  const fs::path dir = temp.path();
};

bool writeWhole(const std::string& path, const std::string& text) {
  ReplacingFile file(path);
  // Short-circuits: commit is tried only after open and write both succeed, so a false result does
  // not say which step failed.
  return file.open() && file.write(text.data(), text.size()) && file.commit();
}

// Letters outside any one code page must reach the file system unchanged:
// written, listed, read, replaced and removed by their UTF-8 names.
TEST_F(LocalFiles, NamesOutsideTheCodePageKeepEveryLetter) {
  const std::set<std::string> names = {"caf\xc3\xa9.pwf",
                                       "\xd0\xba\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0.pwf",
                                       "\xe5\x9c\xb0\xe5\x9b\xbe.graph", "plain.pwf"};
  for (const std::string& name : names) {
    ASSERT_TRUE(writeWhole(path(name), "first " + name)) << name;
    // The second write replaces an existing file, so the name goes through both creation and
    // replacement.
    ASSERT_TRUE(writeWhole(path(name), "second " + name)) << name;
  }
  std::set<std::string> listed;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    listed.insert(utf8Path(entry.path().filename()));
  }
  // Exact equality also shows that the replacements left no temporary file behind in the
  // directory.
  EXPECT_EQ(listed, names);
  for (const std::string& name : names) {
    std::string bytes;
    EXPECT_TRUE(readWholeFile(path(name), bytes)) << name;
    EXPECT_EQ(bytes, "second " + name);
    EXPECT_TRUE(pathTaken(path(name))) << name;
    std::error_code error;
    EXPECT_TRUE(fs::remove(nativePath(path(name)), error)) << name;
    EXPECT_FALSE(pathTaken(path(name))) << name;
  }
}

TEST_F(LocalFiles, FailedOpensSayWhy) {
  InputFile missing(path("caf\xc3\xa9-missing.graph"));
  ASSERT_FALSE(missing.isOpen());
  // InputFile must leave errno from the failed open, because reasons are built from that value.
  ASSERT_EQ(errno, ENOENT);
  const std::string reason = platform::describeError(ENOENT);
  EXPECT_FALSE(reason.empty());
  // The reason is placed inside a message such as "(...).", so it may end neither in a period nor
  // in a newline.
  EXPECT_NE(reason.back(), '.') << reason;
  EXPECT_NE(reason.back(), '\n') << reason;
  EXPECT_EQ(reason, missingReason());
  ReplacingFile inMissingDirectory(path("no-such-directory/x.graph"));
  ASSERT_FALSE(inMissingDirectory.open());
  // An open inside a directory that does not exist fails, and whatever errno that leaves still has
  // a description.
  EXPECT_FALSE(platform::describeError(errno).empty());
}

}  // namespace
