#include "app/conversion_report.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/console.h"
#include "app/run_summary.h"
#include "core/logger.h"

namespace {

using Outcome = ConversionOutcome;
// processed, opened, bad, good, fixed, saved, formatErrors, unsaved, unsavedGood, exceptions
using Counts = std::array<int, 10>;

Counts countsOf(const RunSummary& n) {
  return {n.processed, n.opened, n.bad, n.good, n.fixed, n.saved, n.formatErrors, n.unsaved,
          n.unsavedGood, n.exceptions};
}

ConversionResult resultOf(Outcome outcome) {
  ConversionResult result;
  result.outcome = outcome;
  result.input = "in/map.pwf";
  result.output = "map.graph";
  result.outputDirectory = "graph";
  result.nodesRead = 1030;
  result.nodesSaved = 3;
  return result;
}

class ConversionReportTest : public ::testing::Test {
 protected:
  void SetUp() override { Logger::instance().initialize("", 0, nullptr); }

  std::string report(const ConversionResult& result) {
    ::testing::internal::CaptureStdout();
    reportConversion(console_, summary_, result);
    return ::testing::internal::GetCapturedStdout();
  }

  Console console_;
  RunSummary summary_;
};

TEST_F(ConversionReportTest, EachOutcomePrintsItsLineAndCountsWhereItBelongs) {
  struct Case {
    Outcome outcome;
    std::string line;
    Counts counts;
  };
  const std::vector<Case> cases = {
      // A file that exists but does not open is a failed file of its own kind.
      {Outcome::PwfNotOpened, "in/map.pwf: Unable to open file.\n",
       {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {Outcome::NotAPwfFile, "map.graph: Bad magic. Skipping.\n", {1, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
      {Outcome::GoodSaved, "map.graph: File saved.\n", {1, 1, 0, 1, 0, 1, 0, 0, 0, 0}},
      {Outcome::GoodNotConfirmed, "map.graph: Unable to save file.\n",
       {1, 1, 0, 1, 0, 0, 0, 0, 1, 0}},
      {Outcome::GoodSaveFailed, "map.graph: Unable to save file.\n",
       {1, 1, 0, 1, 0, 0, 0, 0, 1, 0}},
      {Outcome::RepairedSaved, "map.graph: File saved (3 nodes).\n",
       {1, 1, 1, 0, 1, 1, 0, 0, 0, 0}},
      {Outcome::RepairedSaveFailed, "map.graph: Unable to save file.\n",
       {1, 1, 1, 0, 1, 0, 0, 1, 0, 0}},
      {Outcome::RepairedReloadFailed, "map.graph: Failed to saved file.\n",
       {1, 1, 1, 0, 1, 0, 0, 1, 0, 0}},
      {Outcome::RepairFailed, "map.graph: Broken PWF, unable to fix.\n",
       {1, 1, 1, 0, 0, 0, 0, 1, 0, 0}},
      // The graph direction names the input, and the output it was turned into.
      {Outcome::GraphNotLoaded, "in/map.pwf: Cant load graph. Skipping.\n", {}},
      {Outcome::TooManyNodesForPwf, "in/map.pwf: Cant convert. Nodes count = 1030 (1024 max).\n\n",
       {}},
      {Outcome::PwfSaved, "in/map.pwf: saved as map.graph.\n", {}},
      {Outcome::PwfWriteFailed, "in/map.pwf: Unable to write graph/map.graph.\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    Console console;
    RunSummary fresh;
    ::testing::internal::CaptureStdout();
    reportConversion(console, fresh, resultOf(c.outcome));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line);
    EXPECT_EQ(countsOf(fresh), c.counts);
  }
}

// The system's reason follows the message of every file that failed.
TEST_F(ConversionReportTest, FileFailuresNameTheSystemsReason) {
  const std::vector<std::pair<Outcome, std::string>> cases = {
      {Outcome::PwfNotOpened, "in/map.pwf: Unable to open file. (Permission denied)\n"},
      // A line that names the output names the input too, and the path,
      // directory and all, the output was refused at.
      {Outcome::GoodSaveFailed,
       "map.graph: Unable to save file. (in/map.pwf: unable to write graph/map.graph: "
       "Permission denied)\n"},
      {Outcome::RepairedSaveFailed,
       "map.graph: Unable to save file. (in/map.pwf: unable to write graph/map.graph: "
       "Permission denied)\n"},
      {Outcome::GraphNotLoaded, "in/map.pwf: Cant load graph. Skipping. (Permission denied)\n"},
      {Outcome::PwfWriteFailed,
       "in/map.pwf: Unable to write graph/map.graph. (Permission denied)\n"},
  };
  for (const auto& [outcome, line] : cases) {
    ConversionResult result = resultOf(outcome);
    result.systemReason = "Permission denied";
    EXPECT_EQ(report(result), line);
  }
  // An absolute output is named as it is, without the directory in front.
  ConversionResult absolute = resultOf(Outcome::PwfWriteFailed);
  absolute.output = "/maps/map.pwf";
  absolute.outputDirectory = ".";
  EXPECT_EQ(report(absolute), "in/map.pwf: Unable to write /maps/map.pwf.\n");
}

// Without a reason of the system's, a failure line tells the reason its
// result carries; a line that names the output also names the input.
TEST_F(ConversionReportTest, FileFailuresTellTheReasonTheResultCarries) {
  const std::vector<std::pair<Outcome, std::string>> cases = {
      {Outcome::NotAPwfFile,
       "map.graph: Bad magic. Skipping. (in/map.pwf: the file ends inside a node record)\n"},
      {Outcome::GoodNotConfirmed,
       "map.graph: Unable to save file. (in/map.pwf: the file ends inside a node record)\n"},
      {Outcome::RepairedReloadFailed,
       "map.graph: Failed to saved file. (in/map.pwf: the file ends inside a node record)\n"},
      {Outcome::RepairFailed,
       "map.graph: Broken PWF, unable to fix. (in/map.pwf: the file ends inside a node "
       "record)\n"},
      {Outcome::GraphNotLoaded,
       "in/map.pwf: Cant load graph. Skipping. (the file ends inside a node record)\n"},
  };
  for (const auto& [outcome, line] : cases) {
    SCOPED_TRACE(static_cast<int>(outcome));
    ConversionResult result = resultOf(outcome);
    // The full stop of a diagnostic does not end up inside the brackets.
    result.failureReason = "the file ends inside a node record.";
    EXPECT_EQ(report(result), line);
  }
}

// A single file saved beside its input into the current directory.
TEST_F(ConversionReportTest, AnOutputRefusedInTheCurrentDirectoryIsNamedWithIt) {
  ConversionResult result = resultOf(Outcome::GoodSaveFailed);
  result.input = "map.pwf";
  result.outputDirectory = ".";
  result.systemReason = "No space left on device";
  EXPECT_EQ(report(result), "map.graph: Unable to save file. (map.pwf: unable to write "
                            "./map.graph: No space left on device)\n");
}

// The exit status follows the outcome in both directions: only a file
// confirmed written leaves the run successful.
TEST_F(ConversionReportTest, OnlyWrittenFilesLeaveTheRunSuccessful) {
  for (int value = 0; value <= static_cast<int>(Outcome::PwfWriteFailed); ++value) {
    const Outcome outcome = static_cast<Outcome>(value);
    SCOPED_TRACE(value);
    Console console(ConsoleMode::Json);
    RunSummary summary;
    ::testing::internal::CaptureStdout();
    reportConversion(console, summary, resultOf(outcome));
    ::testing::internal::GetCapturedStdout();
    const bool written = outcome == Outcome::GoodSaved || outcome == Outcome::RepairedSaved ||
                         outcome == Outcome::PwfSaved;
    EXPECT_EQ(summary.exitStatus(), written ? kExitSuccess : kExitFailure);
  }
}

TEST_F(ConversionReportTest, CountersGrowOverSeveralFiles) {
  for (Outcome outcome : {Outcome::GoodSaved, Outcome::NotAPwfFile, Outcome::RepairedSaved,
                          Outcome::PwfNotOpened, Outcome::PwfSaved}) {
    report(resultOf(outcome));
  }
  EXPECT_EQ(countsOf(summary_), (Counts{4, 2, 1, 1, 1, 2, 1, 0, 0, 1}));
}

// The graph keeps the counters of its outcome; the file fails the run.
TEST_F(ConversionReportTest, MissingPictureIsToldAfterTheOutcomeAndFailsTheFile) {
  ConversionResult result = resultOf(Outcome::RepairedSaved);
  result.pictureFailure = "Unable to write picture map.graph.svg (No space left on device).";
  EXPECT_EQ(report(result),
            "map.graph: File saved (3 nodes).\n"
            "map.graph: Unable to write picture map.graph.svg (No space left on device).\n");
  EXPECT_EQ(countsOf(summary_), (Counts{1, 1, 1, 0, 1, 1, 0, 0, 0}));
  EXPECT_EQ(summary_.failures, 1);
  EXPECT_EQ(summary_.exitStatus(), kExitFailure);
}

// The JSON line says which part is missing and why, whatever became of the
// graph; a failed graph keeps its own word.
TEST_F(ConversionReportTest, MissingCompanionOrPictureGivesItsOwnJsonOutcome) {
  struct Case {
    Outcome outcome;
    std::string companion;
    std::string picture;
    std::string word;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {Outcome::GoodSaved, "no room", "", "companion_failed", "no room"},
      {Outcome::RepairedSaved, "", "no picture", "picture_failed", "no picture"},
      {Outcome::GoodSaved, "no room", "no picture", "companion_failed", "no room"},
      {Outcome::GoodSaveFailed, "no room", "", "save_failed", "unable to save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Console console(ConsoleMode::Json);
    RunSummary summary;
    ConversionResult result = resultOf(c.outcome);
    result.companionFailure = c.companion;
    result.pictureFailure = c.picture;
    if (c.outcome == Outcome::GoodSaveFailed) {
      result.failure = Status::failure("unable to save");
      result.failureReason = result.failure.describe();
    }
    ::testing::internal::CaptureStdout();
    reportConversion(console, summary, result);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\"outcome\":\"" + c.word + "\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"reason\":\"" + c.reason + "\""), std::string::npos) << out;
    EXPECT_EQ(summary.failures, 1);
  }
}

TEST_F(ConversionReportTest, StepsPrintAsTheyAreReached) {
  ConsoleConversion events(console_);
  const ConversionResult soFar = resultOf(Outcome::PwfNotOpened);
  ::testing::internal::CaptureStdout();
  for (ConversionStep step : {ConversionStep::Opened, ConversionStep::FoundConsistent,
                              ConversionStep::ThinningStarted, ConversionStep::RepairStarted,
                              ConversionStep::Repaired}) {
    events.reached(step, soFar);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "map.graph: Starting convert...\n"
            "map.graph: Nodes OK.\n"
            "map.graph: Clearing useless connections.\n\n"
            "map.graph: Pathmatrix error, trying to fix.\n"
            "map.graph: Pathmatrix fixed.\n");
}

}  // namespace
