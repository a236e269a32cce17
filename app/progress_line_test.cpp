/*
 * Tests ProgressLine through a Terminal that records every written byte in one string and a clock
 * the test moves by hand, so that the delay, the redraws and the erasing can be checked byte for
 * byte. Each line is made with `drawn` set directly, so no real terminal is needed. The
 * progressText tests check the wording, the masking of control bytes and the cut at
 * kMaxProgressBytes.
 */
#include "app/progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using Time = std::chrono::steady_clock::time_point;
using std::chrono::milliseconds;

// A progress line on a recorded terminal, with a clock the test moves.
struct Terminal {
  std::string shown;
  // The line reads its start time from this clock when it is made, so advancing `now` afterwards
  // measures time since construction.
  Time now{};

  // The lambdas capture `this`, so the Terminal must outlive any ProgressLine that holds them.
  ProgressLine::Write write() {
    return [this](const std::string& bytes) { shown += bytes; };
  }
  ProgressLine::Clock clock() {
    return [this] { return now; };
  }
};

TEST(ProgressLineTest, AppearsOnlyAfterTheDelayAndIsRedrawnInPlace) {
  Terminal terminal;
  {
    ProgressLine line(true, terminal.write(), terminal.clock());
    // 999 ms is under kDelay, so this show is dropped; one more millisecond reaches exactly
    // kDelay, which show accepts.
    terminal.now += milliseconds(999);
    line.show("maps: 1 of 3 files");
    EXPECT_EQ(terminal.shown, "");
    terminal.now += milliseconds(1);
    line.show("maps: 2 of 3 files, b.pwf");
    EXPECT_EQ(terminal.shown, "\rmaps: 2 of 3 files, b.pwf");
    // A shorter text blanks out the rest of the longer one.
    line.show("maps: 3 of 3 files");
    // The previous text took 25 bytes and this one takes 18, so 7 blanks follow it and onScreen_
    // stays at 25.
    EXPECT_EQ(terminal.shown, "\rmaps: 2 of 3 files, b.pwf\rmaps: 3 of 3 files       ");
    terminal.shown.clear();
  }
  // Erased at the end, over every column drawn.
  EXPECT_EQ(terminal.shown, "\r" + std::string(25, ' ') + "\r");
}

TEST(ProgressLineTest, EraseTakesTheLineOffUntilTheNextShow) {
  Terminal terminal;
  ProgressLine line(true, terminal.write(), terminal.clock());
  line.erase();
  EXPECT_EQ(terminal.shown, "");
  terminal.now += ProgressLine::kDelay;
  line.show("abc");
  line.erase();
  // The second erase writes nothing, since the first one set onScreen_ to 0.
  line.erase();
  EXPECT_EQ(terminal.shown, "\rabc\r   \r");
  line.show("de");
  EXPECT_EQ(terminal.shown, "\rabc\r   \r\rde");
}

TEST(ProgressLineTest, NeverDrawnWhereNobodyWatches) {
  Terminal terminal;
  {
    ProgressLine line(false, terminal.write(), terminal.clock());
    terminal.now += std::chrono::seconds(10);
    line.show("maps: 1 of 3 files");
    line.erase();
  }
  EXPECT_EQ(terminal.shown, "");
}

TEST(ProgressTextTest, CountsNamesAndFitsOneLine) {
  EXPECT_EQ(progressText("Converting maps", 2, 40, "b.pwf"),
            "Converting maps: 2 of 40 files, b.pwf");
  EXPECT_EQ(progressText("Converting maps", 40, 40, ""), "Converting maps: 40 of 40 files");
  EXPECT_EQ(progressText("d", 1, 2, "a\nb\x1b[2J.pwf"), "d: 1 of 2 files, a?b?[2J.pwf");

  const std::string longName(100, 'x');
  // The prefix "d: 1 of 2 files, " is 17 bytes, so 117 bytes are cut at exactly 72: an 'x' is
  // never a continuation byte.
  EXPECT_EQ(progressText("d", 1, 2, longName).size(), kMaxProgressBytes);
  // "é" is two bytes; the cut never splits one.
  std::string accented;
  for (int i = 0; i < 50; ++i) accented += "\xC3\xA9";
  const std::string cut = progressText("d", 1, 2, accented);
  EXPECT_LE(cut.size(), kMaxProgressBytes);
  // The two-byte characters start at the odd offset 17, so byte 72 is a continuation byte; the cut
  // steps back to 71, keeping the length odd like the prefix.
  EXPECT_EQ(cut.size() % 2, (std::string("d: 1 of 2 files, ").size()) % 2);
  EXPECT_NE(static_cast<unsigned char>(cut.back()), 0xC3);
}

}  // namespace
