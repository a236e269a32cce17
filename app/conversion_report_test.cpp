#include "app/conversion_report.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/nodix.h"
#include "core/logger.h"

namespace {

using Outcome = ConversionOutcome;
// processed, opened, bad, good, fixed, saved, formatErrors, unsaved, unsavedGood
using Counts = std::array<int, 9>;

Counts countsOf(const Nodix& n) {
  return {n.processed, n.opened, n.bad, n.good, n.fixed, n.saved, n.formatErrors, n.unsaved,
          n.unsavedGood};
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
    reportConversion(nodix_, result);
    return ::testing::internal::GetCapturedStdout();
  }

  Nodix nodix_;
};

TEST_F(ConversionReportTest, EachOutcomePrintsItsLineAndCountsWhereItBelongs) {
  struct Case {
    Outcome outcome;
    std::string line;
    Counts counts;
  };
  const std::vector<Case> cases = {
      {Outcome::PwfNotOpened, "", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {Outcome::NotAPwfFile, "map.graph: Bad magic. Skipping.\n", {1, 0, 0, 0, 0, 0, 1, 0, 0}},
      {Outcome::GoodSaved, "map.graph: File saved.\n", {1, 1, 0, 1, 0, 1, 0, 0, 0}},
      {Outcome::GoodNotConfirmed, "map.graph: Unable to save file.\n",
       {1, 1, 0, 1, 0, 0, 0, 0, 1}},
      {Outcome::GoodSaveFailed, "map.graph: Unable to save file.\n", {1, 1, 0, 1, 0, 0, 0, 0, 1}},
      {Outcome::RepairedSaved, "map.graph: File saved (3 nodes).\n", {1, 1, 1, 0, 1, 1, 0, 0, 0}},
      {Outcome::RepairedSaveFailed, "map.graph: Unable to save file.\n",
       {1, 1, 1, 0, 1, 0, 0, 1, 0}},
      {Outcome::RepairedReloadFailed, "map.graph: Failed to saved file.\n",
       {1, 1, 1, 0, 1, 0, 0, 1, 0}},
      {Outcome::RepairFailed, "map.graph: Broken PWF, unable to fix.\n",
       {1, 1, 1, 0, 0, 0, 0, 1, 0}},
      // The graph direction names the input, and the output it was turned into.
      {Outcome::GraphNotLoaded, "in/map.pwf: Cant load graph. Skipping.\n", {}},
      {Outcome::TooManyNodesForPwf, "in/map.pwf: Cant convert. Nodes count = 1030 (1024 max).\n\n",
       {}},
      {Outcome::PwfSaved, "in/map.pwf: saved as map.graph.\n", {}},
      {Outcome::PwfWriteFailed, "in/map.pwf: Unable to write graph/map.graph.\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    Nodix fresh;
    ::testing::internal::CaptureStdout();
    reportConversion(fresh, resultOf(c.outcome));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line);
    EXPECT_EQ(countsOf(fresh), c.counts);
    EXPECT_EQ(fresh.exceptions, 0);
  }
}

TEST_F(ConversionReportTest, CountersGrowOverSeveralFiles) {
  for (Outcome outcome : {Outcome::GoodSaved, Outcome::NotAPwfFile, Outcome::RepairedSaved,
                          Outcome::PwfNotOpened, Outcome::PwfSaved}) {
    report(resultOf(outcome));
  }
  EXPECT_EQ(countsOf(nodix_), (Counts{3, 2, 1, 1, 1, 2, 1, 0, 0}));
}

TEST_F(ConversionReportTest, MissingPictureIsToldAfterTheOutcomeAndCountsNothing) {
  ConversionResult result = resultOf(Outcome::RepairedSaved);
  result.pictureFailure = "Unable to write picture map.graph.svg (No space left on device).";
  EXPECT_EQ(report(result),
            "map.graph: File saved (3 nodes).\n"
            "map.graph: Unable to write picture map.graph.svg (No space left on device).\n");
  EXPECT_EQ(countsOf(nodix_), (Counts{1, 1, 1, 0, 1, 1, 0, 0, 0}));
}

TEST_F(ConversionReportTest, StepsPrintAsTheyAreReached) {
  ConsoleConversion events(nodix_);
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

TEST(ConversionSettingsFrom, ReadsTheFlags) {
  optparse::OptionValues values;
  values["fix_camp_dirs"] = "0";
  values["remove_useless"] = "1";
  values["enable_json"] = "1";
  values["enable_svg"] = "0";
  ConversionSettings settings = conversionSettingsFrom(values);
  EXPECT_FALSE(settings.fixCampDirections);
  EXPECT_TRUE(settings.removeUselessConnections);
  EXPECT_TRUE(settings.writeJson);
  EXPECT_FALSE(settings.writeSvg);
  values["enable_json"] = "0";
  values["enable_svg"] = "1";
  settings = conversionSettingsFrom(values);
  EXPECT_FALSE(settings.writeJson);
  EXPECT_TRUE(settings.writeSvg);
}

}  // namespace
