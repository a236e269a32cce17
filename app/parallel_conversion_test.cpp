/*
 * Tests convertInParallel against what a one-at-a-time run would show: list-order delivery with
 * each file's own messages, one worker staying on the calling thread, conversions sharing an
 * output never overlapping, a bounded lead over a slow first file, and a throwing job stopping
 * delivery at its file. A Gate makes the first file finish after a later one.
 */
#include "app/parallel_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// 3 gives f0, f1, f2.
std::vector<std::string> numberedNames(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("f" + std::to_string(i));
  return names;
}

// Each name writes its own file, so no conversion is held back for sharing an output.
std::string ownOutput(const std::string& name) { return name + ".out"; }

// A gate the first file's job waits at, so that later files finish first.
class Gate {
 public:
  void open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // False when nobody opened it in time: the test then fails instead of hanging.
  bool pass() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, 20s, [&] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

TEST(ConvertInParallel, ResultsComeInListOrderWithTheirOwnMessages) {
  for (int workers : {1, 2, 4}) {
    SCOPED_TRACE(workers);
    const std::vector<std::string> names = numberedNames(12);
    Gate gate;
    std::vector<std::string> delivered;
    convertInParallel(
        names, workers, ownOutput,
        [&](Graph& work, FileConversion& file) {
          // With several workers the first file ends after the second.
          if (workers > 1 && file.name == "f0") {
            // f0 blocks until f1's job opens the gate, which needs f1 on another worker; with one
            // worker the wait would never end, so it is skipped.
            EXPECT_TRUE(gate.pass());
          }
          work.nodes.resize(3);
          file.events.message(kLevelInfo, "working on %s", file.name.c_str());
          file.result.input = file.name;
          // f5 reports nothing converted, to show the flag reaches delivery unchanged.
          file.converted = file.name != "f5";
          if (file.name == "f1") gate.open();
        },
        [&](FileConversion& file) {
          ASSERT_EQ(file.events.messages(), std::vector<std::string>{"working on " + file.name});
          EXPECT_EQ(file.result.input, file.name);
          EXPECT_EQ(file.converted, file.name != "f5");
          delivered.push_back(file.name);
        });
    // Though f0 finished after f1, delivery follows the list.
    EXPECT_EQ(delivered, names);
  }
}

TEST(ConvertInParallel, OneWorkerRunsEverythingOnTheCallingThread) {
  const std::thread::id caller = std::this_thread::get_id();
  int jobs = 0;
  convertInParallel(
      numberedNames(3), 1, ownOutput,
      [&](Graph&, FileConversion&) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        ++jobs;
      },
      [](FileConversion&) {});
  EXPECT_EQ(jobs, 3);
}

TEST(ConvertInParallel, ConversionsWritingTheSameFileRunOneAfterTheOtherInListOrder) {
  // "a" and "a2" write the same file, and so do "b" and "b2".
  const std::vector<std::string> names = {"a", "b", "a2", "c", "b2", "d"};
  // The output is the first letter, so a and a2 collide, as do b and b2.
  const auto outputOf = [](const std::string& name) { return name.substr(0, 1); };
  std::mutex mutex;
  std::vector<std::string> started;
  std::vector<std::string> running;
  convertInParallel(
      names, 4, outputOf,
      [&](Graph&, FileConversion& file) {
        {
          std::lock_guard<std::mutex> lock(mutex);
          // Under the lock, no running job may share the new job's output.
          for (const std::string& other : running) {
            EXPECT_NE(outputOf(other), outputOf(file.name)) << other << " with " << file.name;
          }
          running.push_back(file.name);
          started.push_back(file.name);
        }
        std::this_thread::sleep_for(5ms);
        std::lock_guard<std::mutex> lock(mutex);
        running.erase(std::find(running.begin(), running.end(), file.name));
      },
      [](FileConversion&) {});
  auto before = [&](const char* first, const char* second) {
    return std::find(started.begin(), started.end(), first) <
           std::find(started.begin(), started.end(), second);
  };
  EXPECT_TRUE(before("a", "a2"));
  EXPECT_TRUE(before("b", "b2"));
}

TEST(ConvertInParallel, WorkersStayAFewFilesAheadOfASlowFirstFile) {
  std::atomic<int> started{0};
  std::atomic<int> startedWhileWaiting{0};
  convertInParallel(
      numberedNames(20), 2, ownOutput,
      [&](Graph&, FileConversion& file) {
        ++started;
        // Only f0 lingers: it polls up to 2000 times 10 ms for f1 to f3 to start, then waits 50 ms
        // more so any file beyond the window would have started before the count is taken.
        if (file.name != "f0") return;
        // Two files per worker may be under way or waiting: files 0 to 3.
        for (int wait = 0; wait < 2000 && started < 4; ++wait) std::this_thread::sleep_for(10ms);
        // Any file beyond them would start now.
        std::this_thread::sleep_for(50ms);
        startedWhileWaiting = started.load();
      },
      [](FileConversion&) {});
  // The window is 2 workers times 2 files with nothing delivered yet, so only f0 to f3 may start
  // while f0 runs.
  EXPECT_EQ(startedWhileWaiting.load(), 4);
  // Once f0 ends and is delivered the window moves on, and every file starts.
  EXPECT_EQ(started.load(), 20);
}

TEST(ConvertInParallel, FailingJobEndsTheRunAfterTheFilesBeforeIt) {
  for (int workers : {1, 3}) {
    SCOPED_TRACE(workers);
    std::vector<std::string> delivered;
    EXPECT_THROW(convertInParallel(
                     numberedNames(10), workers, ownOutput,
                     [](Graph&, FileConversion& file) {
                       if (file.name == "f4") throw std::runtime_error("no");
                     },
                     [&](FileConversion& file) { delivered.push_back(file.name); }),
                 std::runtime_error);
    // f0 to f3 are delivered before f4's exception comes out of the call, with one worker or
    // three.
    EXPECT_EQ(delivered, numberedNames(4));
  }
}

}  // namespace
