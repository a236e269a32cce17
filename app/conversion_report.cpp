/*
 * Turns conversion events and finished results into console lines, log lines, JSON lines and
 * summary counters. During a conversion, ConsoleConversion relays each step and diagnostic as it
 * comes. Afterwards, reportConversion looks up the outcome's row in the outcome table, counts it,
 * and builds its line from the row's pattern; in --json runs it adds the file's JSON line.
 * reportNameFailure covers names that were never converted. printSummary and printJsonSummary read
 * the counters once every name is done.
 */
#include "app/conversion_report.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "app/json_line.h"
#include "app/outcome_table.h"
#include "core/english_errors.h"
#include "core/local_path.h"
#include "core/logger.h"
#include "graph/node.h"

namespace {

// Compares the text, not the pointer, so any copy of the warning level's text counts as a warning.
bool isWarning(const char* level) { return std::strcmp(level, kLevelWarning) == 0; }

}  // namespace

bool ConsoleConversion::wants(const char* level) const {
  return isWarning(level) || Logger::instance().wants(level);
}

// The log is asked once, here, and the answer is captured by value; the filter never asks the
// Logger again when it is called.
LevelFilter levelsConsoleConversionWants() {
  // The log takes every level or none, and stays as it is during a run.
  const bool logged = Logger::instance().wants(kLevelInfo);
  return [logged](const char* level) { return logged || isWarning(level); };
}

void ConsoleConversion::write(const char* level, const char* message) {
  // printEssential already logs the text through emit (at INFO), so returning here keeps a warning
  // from being logged twice.
  if (isWarning(level)) {
    // The user has to hear of it, not only the log; quiet runs too.
    console_.printEssential("%s", message);
    return;
  }
  Logger::instance().write(level, message);
}

void ConsoleConversion::reached(ConversionStep step, const ConversionResult& soFar) {
  // The steps name the output; ThinningStarted's trailing newline yields an empty line after it,
  // since puts adds its own.
  const char* name = soFar.output.c_str();
  switch (step) {
    case ConversionStep::Opened:
      console_.print("%s: Starting convert...", name);
      return;
    case ConversionStep::FoundConsistent:
      console_.print("%s: Nodes OK.", name);
      return;
    case ConversionStep::ThinningStarted:
      console_.print("%s: Clearing useless connections.\n", name);
      return;
    case ConversionStep::RepairStarted:
      console_.print("%s: Pathmatrix error, trying to fix.", name);
      return;
    case ConversionStep::Repaired:
      console_.print("%s: Pathmatrix fixed.", name);
      return;
  }
}

namespace {

// Drops one trailing full stop only: "reason." becomes "reason", and "..." becomes "..".
std::string withoutFullStop(std::string text) {
  if (!text.empty() && text.back() == '.') {
    text.pop_back();
  }
  return text;
}

bool isSaveFailure(ConversionOutcome outcome) {
  return outcome == ConversionOutcome::GoodSaveFailed ||
         outcome == ConversionOutcome::RepairedSaveFailed;
}

// Why a file failed, in the words of its result: for an output that could
// not be written, the path it was refused at (so its directory too) and the
// system's reason.
std::string whyItFailed(const ConversionResult& result, const ShownPaths& shown) {
  // The output directory as shown is preferred to the result's. For example, directory "graph",
  // output "map.graph" and reason "Permission denied" give "unable to write graph/map.graph:
  // Permission denied".
  if (isSaveFailure(result.outcome) && !result.systemReason.empty()) {
    const std::string& directory =
        shown.outputDirectory.empty() ? result.outputDirectory : shown.outputDirectory;
    return "unable to write " + joinPath(directory, result.output) + ": " + result.systemReason;
  }
  // A diagnostic from the conversion wins over the system's text; without a full stop it reads
  // well inside brackets.
  return withoutFullStop(result.failureReason.empty() ? result.systemReason
                                                      : result.failureReason);
}

// The value of one {field} of an outcome's console line.
std::string fieldValue(const std::string& field, const ConversionResult& result,
                       const ShownPaths& shown) {
  if (field == "input") {
    return result.input;
  }
  if (field == "output") {
    return result.output;
  }
  if (field == "written") {
    return joinPath(result.outputDirectory, result.output);
  }
  if (field == "nodesRead") {
    return std::to_string(result.nodesRead);
  }
  if (field == "nodesSaved") {
    return std::to_string(result.nodesSaved);
  }
  if (field == "maxPwfNodes") {
    return std::to_string(kMaxPwfNodes);
  }
  // A system reason is used bare here, without the written path that "because" adds; when nothing
  // is known, the field is empty and the line gets no brackets.
  if (field == "reason") {
    const std::string why =
        result.systemReason.empty() ? whyItFailed(result, shown) : result.systemReason;
    return why.empty() ? std::string() : " (" + why + ")";
  }
  if (field == "because") {
    const std::string why = whyItFailed(result, shown);
    // For example, input "in/map.pwf" and why "the file ends inside a node record" give "
    // (in/map.pwf: the file ends inside a node record)".
    return why.empty() ? std::string() : " (" + result.input + ": " + why + ")";
  }
  // An unknown field stays in the line as written, braces and all.
  return "{" + field + "}";
}

// The companion or picture asked for but not written, if any.
const PartRow* failedPart(const ConversionResult& result) {
  // The first failed part in table order wins, so a companion failure hides a picture failure in
  // the JSON word.
  for (const PartRow& part : kPartRows) {
    if (!(result.*part.failure).empty()) {
      return &part;
    }
  }
  return nullptr;
}

void countOutcome(RunSummary& summary, const OutcomeRow& row, bool fails) {
  for (int32_t RunSummary::*counter : row.counters) {
    // Rows may leave counter slots null; those slots count nothing.
    if (counter != nullptr) {
      ++(summary.*counter);
    }
  }
  if (fails) {
    ++summary.failures;
  }
}

JsonLine fileLine(const std::string& input, const std::string& output, const char* outcome) {
  JsonLine line;
  line.text("input", input).text("output", output).text("outcome", outcome);
  return line;
}

}  // namespace

std::string shownPath(const std::string& directory, const std::string& name) {
  return directory.empty() || directory == "." ? name : directory + "/" + name;
}

std::string outcomeLine(const ConversionResult& result, const ShownPaths& shown) {
  const std::string pattern = outcomeRow(result.outcome).consoleLine;
  std::string line;
  size_t at = 0;
  // Text before each brace is copied, and each {field} is replaced; a '{' with no '}' after it, or
  // no '{' at all, copies the rest as it is.
  while (at < pattern.size()) {
    const size_t open = pattern.find('{', at);
    const size_t close = open == std::string::npos ? open : pattern.find('}', open);
    if (close == std::string::npos) {
      line += pattern.substr(at);
      break;
    }
    line += pattern.substr(at, open - at);
    line += fieldValue(pattern.substr(open + 1, close - open - 1), result, shown);
    at = close + 1;
  }
  return line;
}

void reportConversion(Console& console, RunSummary& summary, const ConversionResult& result,
                      const ShownPaths& shown) {
  const OutcomeRow& row = outcomeRow(result.outcome);
  // A graph saved without the companion or picture asked for keeps its
  // counters, but the file failed.
  const PartRow* part = row.failsRun ? nullptr : failedPart(result);
  countOutcome(summary, row, row.failsRun || part != nullptr);
  // Quiet runs show the failures only; the log has every line either way.
  const std::string line = outcomeLine(result, shown);
  if (row.failsRun) {
    console.printEssential("%s", line.c_str());
  } else {
    console.print("%s", line.c_str());
  }
  // The user learns why a picture or model is missing, also in a quiet run.
  for (const PartRow& missing : kPartRows) {
    const std::string& failure = result.*missing.failure;
    if (missing.toldAfterOutcome && !failure.empty()) {
      console.printEssential("%s: %s", result.output.c_str(), failure.c_str());
    }
  }
  // Text lines reach the terminal only in text or quiet runs; in --json runs they went to the log
  // alone, and standard output gets only this JSON line.
  if (console.mode() != ConsoleMode::Json) {
    return;
  }
  const std::string& outputDirectory =
      shown.outputDirectory.empty() ? result.outputDirectory : shown.outputDirectory;
  JsonLine json = fileLine(shownPath(shown.inputDirectory, result.input),
                           shownPath(outputDirectory, result.output),
                           part != nullptr ? part->jsonName : row.jsonName);
  json.number("nodesRead", result.nodesRead)
      .number("nodesSaved", result.nodesSaved)
      .number("linksRemoved", static_cast<int64_t>(result.removedLinks.size()))
      .number("nodesDeleted", static_cast<int64_t>(result.deletedNodes.size()))
      .text("reason", part != nullptr ? result.*part->failure : result.failure.describeInEnglish());
  console.writeJsonLine(json.str());
}

void reportNameFailure(Console& console, RunSummary& summary, const std::string& input,
                       const char* outcome, const std::string& reason,
                       const std::string& message, const std::string& output) {
  // Only the failures counter grows; processed and the other counters stay as they were.
  ++summary.failures;
  if (!message.empty()) {
    console.printEssential("%s", message.c_str());
  }
  if (console.mode() != ConsoleMode::Json) {
    return;
  }
  JsonLine line = fileLine(input, output, outcome);
  line.number("nodesRead", 0)
      .number("nodesSaved", 0)
      .number("linksRemoved", 0)
      .number("nodesDeleted", 0)
      .text("reason", englishSystemText(reason));
  console.writeJsonLine(line.str());
}

void printSummary(Console& console, const RunSummary& summary) {
  console.print("\n-------------Summary----------------");
  // Each table row's format takes its single counter as the printf argument.
  for (const SummaryLine& line : kSummaryLines) {
    console.print(line.format, summary.*line.counter);
  }
  console.print("------------------------------------");
}

void printJsonSummary(Console& console, const RunSummary& summary) {
  JsonLine counters;
  for (const SummaryLine& line : kSummaryLines) {
    counters.number(line.jsonKey, summary.*line.counter);
  }
  // The counters are nested as one object under "summary", all on one line.
  console.writeJsonLine(JsonLine().object("summary", counters).str());
}
