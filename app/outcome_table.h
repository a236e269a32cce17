// Everything the application makes of a conversion outcome, one row each:
// the word of its JSON line, whether it fails the run, its console line and
// the summary counters it moves. The console, the JSON lines, the summary
// and the exit status all read this table, so they cannot disagree; a new
// outcome is one more row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "app/run_summary.h"
#include "convert/conversion_result.h"

struct OutcomeRow {
  ConversionOutcome outcome;
  const char* jsonName;
  bool failsRun;
  // The console line, with these fields filled in from the result:
  // {input}, {output} (the file's name), {written} (the output directory and
  // name), {nodesRead}, {nodesSaved}, {maxPwfNodes}; {reason}: " (the
  // system's reason)" when there is one, else " (why it failed)" when the
  // result says, else nothing; {because}: " (input: why it failed)", for the
  // lines that name the output, so that a failure also names its input.
  const char* consoleLine;
  // The counters one such file adds 1 to; null entries fill the rest.
  std::array<int32_t RunSummary::*, 5> counters;
};

namespace outcome_counters {
constexpr auto kProcessed = &RunSummary::processed;
constexpr auto kOpened = &RunSummary::opened;
constexpr auto kBad = &RunSummary::bad;
constexpr auto kGood = &RunSummary::good;
constexpr auto kFixed = &RunSummary::fixed;
constexpr auto kSaved = &RunSummary::saved;
constexpr auto kExceptions = &RunSummary::exceptions;
constexpr auto kFormatErrors = &RunSummary::formatErrors;
constexpr auto kUnsaved = &RunSummary::unsaved;
constexpr auto kUnsavedGood = &RunSummary::unsavedGood;
}  // namespace outcome_counters

// In the order of ConversionOutcome. Only the PWF direction counts. A PWF
// file that exists but does not open counts as processed and failed, under
// the one counter no other outcome uses. The misspelt texts ("Failed to
// saved", "Cant") are kept on purpose: scripts of long-time users match them.
inline constexpr OutcomeRow kOutcomeRows[] = {
    // clang-format off
    {ConversionOutcome::PwfNotOpened, "not_opened", true,
     "{input}: Unable to open file.{reason}",
     {outcome_counters::kProcessed, outcome_counters::kExceptions}},
    {ConversionOutcome::NotAPwfFile, "not_a_pwf", true,
     "{output}: Bad magic. Skipping.{because}",
     {outcome_counters::kProcessed, outcome_counters::kFormatErrors}},
    {ConversionOutcome::GoodSaved, "saved", false,
     "{output}: File saved.",
     {outcome_counters::kProcessed, outcome_counters::kOpened, outcome_counters::kGood,
      outcome_counters::kSaved}},
    {ConversionOutcome::GoodNotConfirmed, "not_confirmed", true,
     "{output}: Unable to save file.{because}",
     {outcome_counters::kProcessed, outcome_counters::kOpened, outcome_counters::kGood,
      outcome_counters::kUnsavedGood}},
    {ConversionOutcome::GoodSaveFailed, "save_failed", true,
     "{output}: Unable to save file.{because}",
     {outcome_counters::kProcessed, outcome_counters::kOpened, outcome_counters::kGood,
      outcome_counters::kUnsavedGood}},
    {ConversionOutcome::RepairedSaved, "repaired_saved", false,
     "{output}: File saved ({nodesSaved} nodes).",
     {outcome_counters::kProcessed, outcome_counters::kOpened, outcome_counters::kBad,
      outcome_counters::kFixed, outcome_counters::kSaved}},
    {ConversionOutcome::RepairedSaveFailed, "repaired_save_failed", true,
     "{output}: Unable to save file.{because}",
     {outcome_counters::kProcessed, outcome_counters::kOpened, outcome_counters::kBad,
      outcome_counters::kFixed, outcome_counters::kUnsaved}},
    {ConversionOutcome::RepairedReloadFailed, "repaired_not_confirmed", true,
     "{output}: Failed to saved file.{because}",
     {outcome_counters::kProcessed, outcome_counters::kOpened, outcome_counters::kBad,
      outcome_counters::kFixed, outcome_counters::kUnsaved}},
    {ConversionOutcome::RepairFailed, "repair_failed", true,
     "{output}: Broken PWF, unable to fix.{because}",
     {outcome_counters::kProcessed, outcome_counters::kOpened, outcome_counters::kBad,
      outcome_counters::kUnsaved}},
    {ConversionOutcome::GraphNotLoaded, "graph_not_loaded", true,
     "{input}: Cant load graph. Skipping.{reason}", {}},
    {ConversionOutcome::TooManyNodesForPwf, "too_many_nodes", true,
     "{input}: Cant convert. Nodes count = {nodesRead} ({maxPwfNodes} max).\n", {}},
    {ConversionOutcome::PwfSaved, "pwf_saved", false,
     "{input}: saved as {output}.", {}},
    {ConversionOutcome::PwfWriteFailed, "pwf_write_failed", true,
     "{input}: Unable to write {written}.{reason}", {}},
    // clang-format on
};

namespace outcome_table_check {
constexpr bool rowsFollowTheOutcomes() {
  for (size_t i = 0; i < std::size(kOutcomeRows); ++i) {
    if (static_cast<size_t>(kOutcomeRows[i].outcome) != i) {
      return false;
    }
  }
  return true;
}
}  // namespace outcome_table_check
static_assert(outcome_table_check::rowsFollowTheOutcomes(),
              "kOutcomeRows holds one row per ConversionOutcome, in the enum's order");
static_assert(std::size(kOutcomeRows) ==
                  static_cast<size_t>(ConversionOutcome::PwfWriteFailed) + 1,
              "every ConversionOutcome needs its row");

// A companion or picture asked for but not written: the graph keeps the
// outcome and the counters of its row, but the file fails the run and its
// JSON line carries this word instead, with the failure as its reason.
struct PartRow {
  const char* jsonName;
  std::string ConversionResult::*failure;
  // Whether the console learns of the failure only after the outcome line;
  // the companion's warning was shown while the graph was being saved.
  bool toldAfterOutcome;
};

inline const PartRow kPartRows[] = {
    {"companion_failed", &ConversionResult::companionFailure, false},
    {"picture_failed", &ConversionResult::pictureFailure, true},
    {"model_failed", &ConversionResult::modelFailure, true},
};

// The row of an outcome.
inline const OutcomeRow& outcomeRow(ConversionOutcome outcome) {
  const size_t index = static_cast<size_t>(outcome);
  return index < std::size(kOutcomeRows) ? kOutcomeRows[index] : kOutcomeRows[0];
}
