#include "app/conversion_report.h"

#include <cstdint>
#include <initializer_list>

#include "app/nodix.h"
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

void printOutcome(Nodix& nodix, const ConversionResult& result) {
  const char* graphName = result.output.c_str();
  const char* input = result.input.c_str();
  switch (result.outcome) {
    case ConversionOutcome::PwfNotOpened:
      return;
    case ConversionOutcome::NotAPwfFile:
      nodix.print("%s: Bad magic. Skipping.", graphName);
      return;
    case ConversionOutcome::GoodSaved:
      nodix.print("%s: File saved.", graphName);
      return;
    case ConversionOutcome::GoodNotConfirmed:
    case ConversionOutcome::GoodSaveFailed:
    case ConversionOutcome::RepairedSaveFailed:
      nodix.print("%s: Unable to save file.", graphName);
      return;
    case ConversionOutcome::RepairedSaved:
      nodix.print("%s: File saved (%d nodes).", graphName, static_cast<int>(result.nodesSaved));
      return;
    case ConversionOutcome::RepairedReloadFailed:
      nodix.print("%s: Failed to saved file.", graphName);
      return;
    case ConversionOutcome::RepairFailed:
      nodix.print("%s: Broken PWF, unable to fix.", graphName);
      return;
    case ConversionOutcome::GraphNotLoaded:
      nodix.print("%s: Cant load graph. Skipping.", input);
      return;
    case ConversionOutcome::TooManyNodesForPwf:
      nodix.print("%s: Cant convert. Nodes count = %d (%d max).\n", input,
                  static_cast<int>(result.nodesRead), kMaxPwfNodes);
      return;
    case ConversionOutcome::PwfSaved:
      nodix.print("%s: saved as %s.", input, graphName);
      return;
    case ConversionOutcome::PwfWriteFailed:
      nodix.print("%s: Unable to write %s/%s.", input, result.outputDirectory.c_str(), graphName);
      return;
  }
}

void bump(std::initializer_list<int32_t*> counters) {
  for (int32_t* counter : counters) {
    ++*counter;
  }
}

// Only the PWF direction counts; a PWF file that did not open counts nowhere.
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
    case ConversionOutcome::GraphNotLoaded:
    case ConversionOutcome::TooManyNodesForPwf:
    case ConversionOutcome::PwfSaved:
    case ConversionOutcome::PwfWriteFailed:
      return;
  }
}

}  // namespace

void reportConversion(Nodix& nodix, const ConversionResult& result) {
  countOutcome(nodix, result.outcome);
  printOutcome(nodix, result);
  // The graph counts as saved without its picture; the user still learns why
  // the picture is missing.
  if (!result.pictureFailure.empty()) {
    nodix.print("%s: %s", result.output.c_str(), result.pictureFailure.c_str());
  }
}
