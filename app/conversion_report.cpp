#include "app/conversion_report.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "app/json_line.h"
#include "app/nodix.h"
#include "core/english_errors.h"
#include "core/local_path.h"
#include "core/logger.h"
#include "graph/node.h"

ConversionSettings conversionSettingsFrom(const optparse::OptionValues& values) {
  ConversionSettings settings;
  settings.fixCampDirections = static_cast<bool>(values.get("fix_camp_dirs"));
  settings.removeUselessConnections = static_cast<bool>(values.get("remove_useless"));
  settings.writeJson = static_cast<bool>(values.get("enable_json"));
  settings.writeSvg = static_cast<bool>(values.get("enable_svg"));
  return settings;
}

void ConsoleConversion::write(const char* level, const char* message) {
  if (std::strcmp(level, kLevelWarning) == 0) {
    // The user has to hear of it, not only the log; quiet runs too.
    nodix_.printEssential("%s", message);
    return;
  }
  Logger::instance().write(level, message);
}

void ConsoleConversion::reached(ConversionStep step, const ConversionResult& soFar) {
  const char* name = soFar.output.c_str();
  switch (step) {
    case ConversionStep::Opened:
      nodix_.print("%s: Starting convert...", name);
      return;
    case ConversionStep::FoundConsistent:
      nodix_.print("%s: Nodes OK.", name);
      return;
    case ConversionStep::ThinningStarted:
      nodix_.print("%s: Clearing useless connections.\n", name);
      return;
    case ConversionStep::RepairStarted:
      nodix_.print("%s: Pathmatrix error, trying to fix.", name);
      return;
    case ConversionStep::Repaired:
      nodix_.print("%s: Pathmatrix fixed.", name);
      return;
  }
}

namespace {

using Say = void (Nodix::*)(const char* format, ...);

// The system's reason for a file that failed, to follow the message.
std::string reasonSuffix(const ConversionResult& result) {
  return result.systemReason.empty() ? std::string() : " (" + result.systemReason + ")";
}

void printOutcome(Nodix& nodix, const ConversionResult& result) {
  const char* graphName = result.output.c_str();
  const char* input = result.input.c_str();
  // Quiet runs show the failures only; the log has every line either way.
  const Say say = conversionFailed(result.outcome) ? &Nodix::printEssential : &Nodix::print;
  const std::string reason = reasonSuffix(result);
  switch (result.outcome) {
    case ConversionOutcome::PwfNotOpened:
      (nodix.*say)("%s: Unable to open file.%s", input, reason.c_str());
      return;
    case ConversionOutcome::NotAPwfFile:
      (nodix.*say)("%s: Bad magic. Skipping.", graphName);
      return;
    case ConversionOutcome::GoodSaved:
      (nodix.*say)("%s: File saved.", graphName);
      return;
    case ConversionOutcome::GoodNotConfirmed:
    case ConversionOutcome::GoodSaveFailed:
    case ConversionOutcome::RepairedSaveFailed:
      (nodix.*say)("%s: Unable to save file.%s", graphName, reason.c_str());
      return;
    case ConversionOutcome::RepairedSaved:
      (nodix.*say)("%s: File saved (%d nodes).", graphName, static_cast<int>(result.nodesSaved));
      return;
    case ConversionOutcome::RepairedReloadFailed:
      (nodix.*say)("%s: Failed to saved file.", graphName);
      return;
    case ConversionOutcome::RepairFailed:
      (nodix.*say)("%s: Broken PWF, unable to fix.", graphName);
      return;
    case ConversionOutcome::GraphNotLoaded:
      (nodix.*say)("%s: Cant load graph. Skipping.%s", input, reason.c_str());
      return;
    case ConversionOutcome::TooManyNodesForPwf:
      (nodix.*say)("%s: Cant convert. Nodes count = %d (%d max).\n", input,
                   static_cast<int>(result.nodesRead), kMaxPwfNodes);
      return;
    case ConversionOutcome::PwfSaved:
      (nodix.*say)("%s: saved as %s.", input, graphName);
      return;
    case ConversionOutcome::PwfWriteFailed:
      (nodix.*say)("%s: Unable to write %s.%s", input,
                   joinPath(result.outputDirectory, result.output).c_str(), reason.c_str());
      return;
  }
}

void bump(std::initializer_list<int32_t*> counters) {
  for (int32_t* counter : counters) {
    ++*counter;
  }
}

// Only the PWF direction counts. A PWF file that exists but does not open
// counts as processed and failed, under the one counter no other outcome uses.
void countOutcome(Nodix& n, ConversionOutcome outcome) {
  switch (outcome) {
    case ConversionOutcome::NotAPwfFile:
      bump({&n.processed, &n.formatErrors});
      return;
    case ConversionOutcome::GoodSaved:
      bump({&n.processed, &n.opened, &n.good, &n.saved});
      return;
    case ConversionOutcome::GoodNotConfirmed:
    case ConversionOutcome::GoodSaveFailed:
      bump({&n.processed, &n.opened, &n.good, &n.unsavedGood});
      return;
    case ConversionOutcome::RepairedSaved:
      bump({&n.processed, &n.opened, &n.bad, &n.fixed, &n.saved});
      return;
    case ConversionOutcome::RepairedSaveFailed:
    case ConversionOutcome::RepairedReloadFailed:
      bump({&n.processed, &n.opened, &n.bad, &n.fixed, &n.unsaved});
      return;
    case ConversionOutcome::RepairFailed:
      bump({&n.processed, &n.opened, &n.bad, &n.unsaved});
      return;
    case ConversionOutcome::PwfNotOpened:
      bump({&n.processed, &n.exceptions});
      return;
    case ConversionOutcome::GraphNotLoaded:
    case ConversionOutcome::TooManyNodesForPwf:
    case ConversionOutcome::PwfSaved:
    case ConversionOutcome::PwfWriteFailed:
      return;
  }
}

}  // namespace

bool conversionFailed(ConversionOutcome outcome) {
  switch (outcome) {
    case ConversionOutcome::GoodSaved:
    case ConversionOutcome::RepairedSaved:
    case ConversionOutcome::PwfSaved:
      return false;
    case ConversionOutcome::PwfNotOpened:
    case ConversionOutcome::NotAPwfFile:
    case ConversionOutcome::GoodNotConfirmed:
    case ConversionOutcome::GoodSaveFailed:
    case ConversionOutcome::RepairedSaveFailed:
    case ConversionOutcome::RepairedReloadFailed:
    case ConversionOutcome::RepairFailed:
    case ConversionOutcome::GraphNotLoaded:
    case ConversionOutcome::TooManyNodesForPwf:
    case ConversionOutcome::PwfWriteFailed:
      return true;
  }
  return true;
}

const char* outcomeName(ConversionOutcome outcome) {
  switch (outcome) {
    case ConversionOutcome::PwfNotOpened:
      return "not_opened";
    case ConversionOutcome::NotAPwfFile:
      return "not_a_pwf";
    case ConversionOutcome::GoodSaved:
      return "saved";
    case ConversionOutcome::GoodNotConfirmed:
      return "not_confirmed";
    case ConversionOutcome::GoodSaveFailed:
      return "save_failed";
    case ConversionOutcome::RepairedSaved:
      return "repaired_saved";
    case ConversionOutcome::RepairedSaveFailed:
      return "repaired_save_failed";
    case ConversionOutcome::RepairedReloadFailed:
      return "repaired_not_confirmed";
    case ConversionOutcome::RepairFailed:
      return "repair_failed";
    case ConversionOutcome::GraphNotLoaded:
      return "graph_not_loaded";
    case ConversionOutcome::TooManyNodesForPwf:
      return "too_many_nodes";
    case ConversionOutcome::PwfSaved:
      return "pwf_saved";
    case ConversionOutcome::PwfWriteFailed:
      return "pwf_write_failed";
  }
  return "unknown";
}

namespace {

// Paths of the JSON lines leave out a leading "./".
std::string shownPath(const std::string& directory, const std::string& name) {
  return directory.empty() || directory == "." ? name : directory + "/" + name;
}

JsonLine fileLine(const std::string& input, const std::string& output, const char* outcome) {
  JsonLine line;
  line.text("input", input).text("output", output).text("outcome", outcome);
  return line;
}

}  // namespace

void reportConversion(Nodix& nodix, const ConversionResult& result, const ShownPaths& shown) {
  countOutcome(nodix, result.outcome);
  printOutcome(nodix, result);
  // The graph counts as saved without its picture; the user still learns why
  // the picture is missing, also in a quiet run.
  if (!result.pictureFailure.empty()) {
    nodix.printEssential("%s: %s", result.output.c_str(), result.pictureFailure.c_str());
  }
  if (nodix.console != ConsoleMode::Json) {
    return;
  }
  const std::string& outputDirectory =
      shown.outputDirectory.empty() ? result.outputDirectory : shown.outputDirectory;
  JsonLine line = fileLine(shownPath(shown.inputDirectory, result.input),
                           shownPath(outputDirectory, result.output), outcomeName(result.outcome));
  line.number("nodesRead", result.nodesRead)
      .number("nodesSaved", result.nodesSaved)
      .number("linksRemoved", static_cast<int64_t>(result.removedLinks.size()))
      .number("nodesDeleted", static_cast<int64_t>(result.deletedNodes.size()))
      .text("reason", withEnglishSystemText(result.failureReason, result.systemReason));
  nodix.writeJsonLine(line.str());
}

void reportNameFailure(Nodix& nodix, const std::string& input, const char* outcome,
                       const std::string& reason, const std::string& message) {
  if (!message.empty()) {
    nodix.printEssential("%s", message.c_str());
  }
  if (nodix.console != ConsoleMode::Json) {
    return;
  }
  JsonLine line = fileLine(input, "", outcome);
  line.number("nodesRead", 0)
      .number("nodesSaved", 0)
      .number("linksRemoved", 0)
      .number("nodesDeleted", 0)
      .text("reason", englishSystemText(reason));
  nodix.writeJsonLine(line.str());
}

void printJsonSummary(Nodix& n) {
  JsonLine counters;
  counters.number("processed", n.processed)
      .number("opened", n.opened)
      .number("bad", n.bad)
      .number("good", n.good)
      .number("fixed", n.fixed)
      .number("saved", n.saved)
      .number("exceptions", n.exceptions)
      .number("formatErrors", n.formatErrors)
      .number("unsaved", n.unsaved)
      .number("unsavedGood", n.unsavedGood);
  n.writeJsonLine(JsonLine().object("summary", counters).str());
}
