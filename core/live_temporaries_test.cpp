#include "core/live_temporaries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/replacing_file.h"

namespace fs = std::filesystem;

namespace {

class LiveTemporariesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("nodix-live-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    removeAllLiveTemporaries();  // nothing of one test may reach the next
    fs::current_path(start);
    fs::remove_all(dir);
  }
  std::string path(const char* name) const { return (dir / name).string(); }
  static void touch(const std::string& file) { std::ofstream(file) << "x"; }

  fs::path dir;
  const fs::path start = fs::current_path();
};

TEST_F(LiveTemporariesTest, RemovesWhatIsRememberedAndNothingElse) {
  touch(path("a.part"));
  touch(path("b.part"));
  touch(path("kept"));
  ASSERT_TRUE(addLiveTemporary(path("a.part")));
  ASSERT_TRUE(addLiveTemporary(path("b.part")));
  ASSERT_TRUE(addLiveTemporary(path("kept")));
  forgetLiveTemporary(path("kept"));
  removeAllLiveTemporaries();
  EXPECT_FALSE(fs::exists(path("a.part")));
  EXPECT_FALSE(fs::exists(path("b.part")));
  EXPECT_TRUE(fs::exists(path("kept")));
}

TEST_F(LiveTemporariesTest, RelativePathsSurviveAChangeOfDirectory) {
  fs::create_directories(dir / "elsewhere");
  touch(path("x.part"));
  touch((dir / "elsewhere" / "x.part").string());
  fs::current_path(dir);
  ASSERT_TRUE(addLiveTemporary("x.part"));
  fs::current_path(dir / "elsewhere");
  removeAllLiveTemporaries();
  EXPECT_FALSE(fs::exists(path("x.part")));
  EXPECT_TRUE(fs::exists(dir / "elsewhere" / "x.part"));
}

TEST_F(LiveTemporariesTest, AFullTableRefusesButKeepsWorking) {
  std::vector<std::string> names;
  bool refused = false;
  for (int i = 0; i < 100 && !refused; ++i) {
    names.push_back(path(("t" + std::to_string(i)).c_str()));
    touch(names.back());
    refused = !addLiveTemporary(names.back());
  }
  EXPECT_TRUE(refused);
  forgetLiveTemporary(names.front());
  EXPECT_TRUE(addLiveTemporary(names.back()));
  removeAllLiveTemporaries();
  EXPECT_TRUE(fs::exists(names.front()));
  for (size_t i = 1; i < names.size(); ++i) {
    EXPECT_FALSE(fs::exists(names[i])) << names[i];
  }
}

// The saver's temporary file is open while the interruption comes; it must
// go all the same (on Windows only delete sharing allows that), and the
// target must stay as it was.
TEST_F(LiveTemporariesTest, SaversTemporaryFileGoesEvenWhileOpen) {
  touch(path("map.graph"));
  ReplacingFile file(path("map.graph"));
  ASSERT_TRUE(file.open());
  ASSERT_TRUE(file.write("new", 3));
  const std::string temporary = file.temporaryPath();
  ASSERT_FALSE(temporary.empty());
  std::fflush(file.stream());
  removeAllLiveTemporaries();
  // The name may linger on Windows until the handle closes; the process
  // ends right after the cleanup there, so look once the saver is done.
  EXPECT_FALSE(file.commit());
  EXPECT_FALSE(fs::exists(temporary));
  std::ifstream in(path("map.graph"));
  std::string content;
  in >> content;
  EXPECT_EQ(content, "x");
}

}  // namespace
