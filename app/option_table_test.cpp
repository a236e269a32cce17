#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/nodix.h"
#include "core/format_pool.h"
#include "core/logger.h"
#include "core/platform.h"

namespace {

using Table = std::map<std::string, std::string>;

const Table kDefaults = {
    {"print_summ", "1"},     {"fix_nodes", "1"},  {"fix_camp_dirs", "1"},
    {"remove_useless", "1"}, {"enable_log", "0"}, {"enable_json", "0"}, {"enable_svg", "0"},
};

class NodixInitTest : public ::testing::Test {
 protected:
  void SetUp() override { locale_ = std::setlocale(LC_ALL, nullptr); }
  void TearDown() override {
    std::setlocale(LC_ALL, locale_.c_str());
    Logger::instance().initialize("", 0, nullptr);
    Logger::instance().setDisabled(true);
  }
  bool init(std::vector<std::string> args) { return init(nodix_, std::move(args)); }
  static bool init(Nodix& nodix, std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/nodix");
    std::vector<char*> argv;
    for (std::string& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    return nodix.init(static_cast<int>(args.size()), argv.data());
  }
  Nodix nodix_;
  std::string locale_;
};

}  // namespace

TEST_F(NodixInitTest, WithoutArgumentsOnlyTheDefaultsAreSetAndTheLogWaits) {
  ASSERT_TRUE(init({}));
  EXPECT_EQ(nodix_.values.items(), kDefaults);
  EXPECT_TRUE(nodix_.arguments.empty());

  char directory[FormatPool::kMaxText] = {};
  ASSERT_TRUE(platform::currentDirectory(directory, sizeof(directory)));
  EXPECT_EQ(Logger::instance().fileName(), std::string(directory) + "/nodix.txt");
  EXPECT_TRUE(Logger::instance().disabled());
}

TEST_F(NodixInitTest, FlagsAndCommandsLandUnderTheirDestinations) {
  struct Case {
    std::vector<std::string> args;
    Table changed;
    std::vector<std::string> positional;
  } cases[] = {
      {{"--no-print-summary"}, {{"print_summ", "0"}}, {}},
      {{"--no-fix-nodes"}, {{"fix_nodes", "0"}}, {}},
      {{"--no-fix-camp-dirs"}, {{"fix_camp_dirs", "0"}}, {}},
      {{"--no-optimize-paths"}, {{"remove_useless", "0"}}, {}},
      {{"--enable-log"}, {{"enable_log", "1"}}, {}},
      {{"--save-json"}, {{"enable_json", "1"}}, {}},
      {{"--save-svg"}, {{"enable_svg", "1"}}, {}},
      {{"-C", "maps", "stray.graph"}, {{"convert", "maps"}}, {"stray.graph"}},
      {{"-V", "first.graph", "--verify=second.graph"}, {{"check_graph", "second.graph"}}, {}},
      {{"--info", "a.graph"}, {{"info_graph", "a.graph"}}, {}},
      {{"-Ub.graph"}, {{"upload_graph", "b.graph"}}, {}},
      {{"--download", "c"}, {{"download_graph", "c"}}, {}},
      {{"-L", "dir", "--", "-x"}, {{"generate_credits", "dir"}}, {"-x"}},
      {{"--svg=d.graph"}, {{"svg_graph", "d.graph"}}, {}},
  };
  for (const Case& c : cases) {
    Nodix nodix;
    ASSERT_TRUE(init(nodix, c.args)) << c.args.front();
    Table expected = c.changed;
    expected.insert(kDefaults.begin(), kDefaults.end());
    EXPECT_EQ(nodix.values.items(), expected) << c.args.front();
    EXPECT_EQ(nodix.arguments, c.positional) << c.args.front();
  }
}

TEST_F(NodixInitTest, OptionErrorReturnsFalseBeforeTheLogIsSetUp) {
  Logger::instance().initialize("untouched.txt", 0, nullptr);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(init({"--enable-log", "--bogus"}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Usage: nodix [OPTION]... [OBJECT]...\n\nnodix: error: no such option: --bogus\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(Logger::instance().fileName(), "untouched.txt");
  EXPECT_FALSE(Logger::instance().disabled());
}
