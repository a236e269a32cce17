// A directory's files are converted and reported in the byte order of their
// names, whatever order the file system lists them in and however many files
// are converted at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/sample_inputs.h"
#include "tests/support/small_filesystem.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// In byte order: digits, upper case, '_', lower case, then UTF-8 ("é").
const std::vector<std::string> kSorted = {"10.pwf", "9.pwf",  "A.pwf", "Z.pwf",
                                          "_x.pwf", "a.pwf",  "b.pwf", "\xc3\xa9.pwf"};

// The inputs of the JSON lines, in the order they came.
std::vector<std::string> reportedInputs(const std::string& out) {
  std::vector<std::string> inputs;
  const std::string key = "{\"input\":\"";
  for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
    const size_t start = at + key.size();
    inputs.push_back(out.substr(start, out.find('"', start) - start));
  }
  return inputs;
}

void expectNameOrder(const fs::path& root) {
  fs::create_directory(root / "maps");
  // Made in an order of their own, so that no file system lists them sorted
  // by accident of creation.
  for (size_t i = kSorted.size(); i-- > 0;) {
    writeFile(root / "maps" / kSorted[(i * 5) % kSorted.size()], fixture::goodPwf());
  }
  std::vector<std::string> expected;
  for (const std::string& name : kSorted) {
    expected.push_back("maps/" + name);
  }
  for (const char* jobs : {"-j1", "-j3", "-j8"}) {
    SCOPED_TRACE(jobs);
    ProcessResult run = runNodix({jobs, "--json", "-C", "maps"}, root.string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(reportedInputs(run.out), expected) << run.out;
  }
}

TEST(NameOrder, OnTheTemporaryDirectorysFileSystem) {
  TempDir dir;
  expectNameOrder(dir.path());
}

TEST(NameOrder, OnATmpfs) {
  SmallFilesystem disk(1024 * 1024);
  if (!disk.mounted()) {
    GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root)";
  }
  expectNameOrder(disk.path());
}

}  // namespace
