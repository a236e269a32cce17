#include "core/live_temporaries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/replacing_file.h"
#include "tests/support/temp_dir_test.h"

namespace fs = std::filesystem;

namespace {

class LiveTemporariesTest : public TempDirTest {
 protected:
  void TearDown() override {
    removeAllLiveTemporaries();  // nothing of one test may reach the next
    fs::current_path(start);
  }
  static void touch(const std::string& file) { std::ofstream(file) << "x"; }

  const fs::path start = fs::current_path();
};

TEST_F(LiveTemporariesTest, RemovesWhatIsRememberedAndNothingElse) {
  touch(path("a.part"));
  touch(path("b.part"));
  touch(path("kept"));
  ASSERT_NE(addLiveTemporary(path("a.part")), kNotRemembered);
  ASSERT_NE(addLiveTemporary(path("b.part")), kNotRemembered);
  const int kept = addLiveTemporary(path("kept"));
  ASSERT_NE(kept, kNotRemembered);
  forgetLiveTemporary(kept);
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
  ASSERT_NE(addLiveTemporary("x.part"), kNotRemembered);
  fs::current_path(dir / "elsewhere");
  removeAllLiveTemporaries();
  EXPECT_FALSE(fs::exists(path("x.part")));
  EXPECT_TRUE(fs::exists(dir / "elsewhere" / "x.part"));
}

TEST_F(LiveTemporariesTest, AFullTableRefusesButKeepsWorking) {
  std::vector<std::string> names;
  std::vector<int> places;
  for (int i = 0; i < 1000 && (places.empty() || places.back() != kNotRemembered); ++i) {
    names.push_back(path(("t" + std::to_string(i)).c_str()));
    touch(names.back());
    places.push_back(addLiveTemporary(names.back()));
  }
  EXPECT_EQ(places.back(), kNotRemembered);
  forgetLiveTemporary(places.front());
  EXPECT_NE(addLiveTemporary(names.back()), kNotRemembered);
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

// Savers on several threads keep and forget their own files side by side;
// the cleanup then finds exactly the files each still had.
TEST_F(LiveTemporariesTest, SaversOnSeveralThreadsKeepTheirOwnPlaces) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 200;
  std::vector<std::string> last(kThreads);
  std::vector<std::thread> savers;
  for (int t = 0; t < kThreads; ++t) {
    savers.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        const std::string name =
            path(("s" + std::to_string(t) + "-" + std::to_string(round)).c_str());
        touch(name);
        const int place = addLiveTemporary(name);
        EXPECT_NE(place, kNotRemembered);
        if (round + 1 < kRounds) {
          forgetLiveTemporary(place);
        } else {
          last[t] = name;
        }
      }
    });
  }
  for (std::thread& saver : savers) saver.join();
  removeAllLiveTemporaries();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_FALSE(fs::exists(last[t])) << last[t];
    EXPECT_TRUE(fs::exists(path(("s" + std::to_string(t) + "-0").c_str())));
  }
}

}  // namespace
