// The convert command: PWF and graph files and whole directories, named one
// after another, each with its banners, and one summary of outcomes at the
// end. A directory's files are converted several at once.
#include "app/convert_command.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "app/commands.h"
#include "app/conversion_report.h"
#include "app/directory_visit.h"
#include "app/directory_walk.h"
#include "app/overwrite_question.h"
#include "app/parallel_conversion.h"
#include "app/progress_line.h"
#include "convert/conversion.h"
#include "convert/file_names.h"
#include "core/fatal.h"
#include "core/live_temporaries.h"
#include "core/local_path.h"
#include "core/logger.h"
#include "core/platform.h"
#include "core/strings.h"

namespace fs = std::filesystem;

namespace {

using NameTest = std::function<bool(const std::string& fileName)>;

// What a name given to the command stands for.
enum class NameKind { Missing, Unreadable, PwfFile, GraphFile, OtherFile, Directory, Other };

NameKind kindOfExisting(const std::string& name, const fs::file_status& status) {
  if (fs::is_regular_file(status)) {
    return endsWith(name, "pwf")     ? NameKind::PwfFile
           : endsWith(name, "graph") ? NameKind::GraphFile
                                     : NameKind::OtherFile;
  }
  return fs::is_directory(status) ? NameKind::Directory : NameKind::Other;
}

// What a name stands for; with the system's reason when its status could
// not be read (Unreadable).
struct Named {
  NameKind kind;
  Status status;
};

Named examine(const std::string& name) {
  std::error_code ec;
  const fs::file_status status = fs::status(nativePath(name), ec);
  if (status.type() == fs::file_type::not_found) {
    return {NameKind::Missing, Status()};
  }
  if (ec) {
    return {NameKind::Unreadable,
            Status::systemFailure("unable to read the status", ec.default_error_condition().value(),
                                  ec.message())};
  }
  return {kindOfExisting(name, status), Status()};
}

NameKind kindOf(const std::string& name) { return examine(name).kind; }

// One run of the command over all its names.
struct ConvertRun {
  ConvertRun(const RunOptions& options, Console& console, RunSummary& summary)
      : options(options), console(console), summary(summary), outputDir(options.outputDir) {}

  const RunOptions& options;
  Console& console;
  RunSummary& summary;
  // The -o directory as given, and as an absolute path for the directory
  // conversions, which work from inside the converted directory. Both
  // empty: results go beside their inputs.
  const std::string& outputDir;
  std::string absoluteOutputDir;
  // Every output of the run so far, by where it lies, with the input (as the
  // user named it) that writes it: one file is never written twice.
  std::map<std::string, std::string> claimedOutputs;
  // A PWF file was converted: the summary is due.
  bool pwfConverted = false;
  // The start directory could not be made current again: relative names
  // would now mean other files, so the run stops.
  bool lost = false;
};

std::string absolutePath(const std::string& path) {
  if (isAbsolutePath(path)) {
    return path;
  }
  char start[4096] = {};
  return platform::currentDirectory(start, sizeof(start)) ? joinPath(start, path) : path;
}

// A name such as "MAP.PWF" looks converted but is not: the endings are
// compared byte for byte.
bool endsLikeAConvertedName(std::string name) {
  toLowerInPlace(name);
  return endsWith(name, "pwf") || endsWith(name, "graph");
}

void failName(ConvertRun& run, const std::string& name, const char* outcome,
              const std::string& reason, const std::string& message,
              const std::string& output = "") {
  reportNameFailure(run.console, run.summary, name, outcome, reason, message, output);
}

// Where an output lies, one text for every way of naming it: its directory
// made absolute, with links and dot components resolved, then its name.
std::string outputKey(const std::string& directory, const std::string& name) {
  std::error_code ec;
  const fs::path path = fs::absolute(nativePath(joinPath(directory, name)), ec);
  fs::path parent = fs::weakly_canonical(path.parent_path(), ec);
  if (ec) {
    parent = path.parent_path().lexically_normal();
  }
  std::string key = utf8Path(parent / path.filename());
#ifdef _WIN32
  // Names differing only in letter case name one file there.
  toLowerInPlace(key);
#endif
  return key;
}

// Claims the output for the input; false, with the earlier input that
// claimed it already, when the run writes it for another input.
bool claimOutput(ConvertRun& run, const std::string& key, const std::string& input,
                 std::string& earlierInput) {
  const auto [claim, fresh] = run.claimedOutputs.try_emplace(key, input);
  earlierInput = claim->second;
  return fresh;
}

// What a directory pass does with an entry whose name it takes, decided
// before any file of the pass is converted.
struct EntryPlan {
  enum class Kind { Convert, LeaveAlone, Refuse };
  Kind kind = Kind::Convert;
  // A refused entry: its outcome word, reason, console message and output.
  const char* outcome = "";
  std::string reason;
  std::string message;
  std::string output;
};

EntryPlan refusal(const char* outcome, const std::string& reason, const std::string& message,
                  const std::string& output = "") {
  return {EntryPlan::Kind::Refuse, outcome, reason, message, output};
}

// The refusal of a second input for an output the run writes already.
EntryPlan duplicateOutput(const std::string& input, const std::string& output,
                          const std::string& earlierInput) {
  const std::string reason = output + " is already written from " + earlierInput;
  return refusal("duplicate_output", reason,
                 "ERROR: " + input + " not converted: " + reason + ".", output);
}

void failPlanned(ConvertRun& run, const std::string& input, const EntryPlan& plan) {
  failName(run, input, plan.outcome, plan.reason, plan.message, plan.output);
}

// The name the converted file gets: a graph name for a PWF file, a PWF
// name for a graph file.
std::string convertedName(bool fromPwf, const std::string& path) {
  return fromPwf ? graphNameForPwf(path) : pwfNameForGraph(path);
}

// Converts one file in its direction. Safe on a worker thread: it reads the
// run's settings and touches nothing else of it.
ConversionResult convertFile(const ConvertRun& run, Graph& work, bool fromPwf,
                             const std::string& path, const OutputFile& output,
                             ConversionEvents& events) {
  return fromPwf ? convertPwfToGraph(work, path, output, run.options.conversion, events)
                 : convertGraphToPwf(work, path, output, events);
}

// Beside the input as named, or in the -o directory under the file's own name.
OutputFile singleFileOutput(const ConvertRun& run, const std::string& path, bool fromPwf) {
  if (run.outputDir.empty()) {
    return {".", convertedName(fromPwf, path)};
  }
  return {run.outputDir, convertedName(fromPwf, fileNameOf(path))};
}

void convertSingleFile(ConvertRun& run, const std::string& path, NameKind kind) {
  Console& console = run.console;
  const bool fromPwf = kind == NameKind::PwfFile;
  const OutputFile output = singleFileOutput(run, path, fromPwf);
  const std::string target = output.directory == "." ? output.name
                                                     : output.directory + "/" + output.name;
  std::string earlierInput;
  if (!claimOutput(run, outputKey(output.directory, output.name), path, earlierInput)) {
    failPlanned(run, path, duplicateOutput(path, target, earlierInput));
    return;
  }
  // Standard output carries nothing but JSON lines in --json runs, and
  // nothing at all in quiet runs that go well.
  std::FILE* askOn = console.failureStream();
  if (!conversionMayReplace(target, run.options.force, askOn)) {
    failName(run, path, "declined", "the user kept the existing " + target, "");
    return;
  }
  console.print(fromPwf ? "--> Starting PWF Conversion\n" : "--> Starting GRAPH Conversion\n");
  {
    // An interruption now ends the run only once the file's lines are out.
    const InterruptionExitHold hold;
    ConsoleConversion events(console);
    Graph graph;
    const ConversionResult result =
        fromPwf ? convertPwfToGraph(graph, path, output, run.options.conversion, events)
                : convertGraphToPwf(graph, path, output, events);
    reportConversion(console, run.summary, result, ShownPaths{"", run.outputDir});
  }
  console.print(fromPwf ? "\n<-- Ending PWF Conversion" : "\n<-- Ending GRAPH Conversion");
  run.pwfConverted = run.pwfConverted || fromPwf;
}

// A regular file of that name in the current directory is converted; other
// kinds of entry (a sub-directory, a FIFO) are left alone. An entry whose
// status cannot be read, such as a link that loops, is skipped and said so.
EntryPlan planByKind(const std::string& name, const std::string& shownName) {
  std::error_code ec;
  const fs::file_status status = fs::status(nativePath(name), ec);
  if (ec) {
    const std::string reason = ec.message();
    return refusal("not_convertible", reason,
                   "ERROR: " + shownName + " skipped: unable to read its status (" + reason +
                       ").");
  }
  EntryPlan plan;
  plan.kind = fs::is_regular_file(status) ? EntryPlan::Kind::Convert : EntryPlan::Kind::LeaveAlone;
  return plan;
}

// The output directory of one pass, for writing (from inside the converted
// directory) and for showing (from the start directory).
struct PassOutput {
  std::string written;
  ShownPaths shown;
};

PassOutput passOutput(const ConvertRun& run, const std::string& directory, const char* sub) {
  if (run.outputDir.empty()) {
    return {sub, {directory, directory + "/" + sub}};
  }
  return {run.absoluteOutputDir + "/" + sub, {directory, run.outputDir + "/" + sub}};
}

// One direction of the directory conversion: which names it takes, which
// way it converts them, and where it writes.
struct DirectoryPass {
  NameTest wanted;
  bool fromPwf;
  PassOutput output;
};

// Plans every name of a pass, in order: a second input for an output of the
// run is refused, and the pass's output directory is made before any file
// needs it. Names left alone leave the list. False, after a reported
// error, when the output directory cannot be made: the pass converts
// nothing.
bool planPass(ConvertRun& run, const std::string& directory, const DirectoryPass& pass,
              std::vector<std::string>& names, std::map<std::string, EntryPlan>& plans) {
  bool anyToConvert = false;
  for (const std::string& name : names) {
    const std::string shownName = shownPath(directory, name);
    EntryPlan plan = planByKind(name, shownName);
    if (plan.kind == EntryPlan::Kind::Convert) {
      const std::string converted = convertedName(pass.fromPwf, name);
      const std::string output = shownPath(pass.output.shown.outputDirectory, converted);
      std::string earlierInput;
      if (!claimOutput(run, outputKey(pass.output.written, converted), shownName, earlierInput)) {
        plan = duplicateOutput(shownName, output, earlierInput);
      }
    }
    anyToConvert = anyToConvert || plan.kind == EntryPlan::Kind::Convert;
    plans.emplace(name, std::move(plan));
  }
  names.erase(std::remove_if(names.begin(), names.end(),
                             [&](const std::string& name) {
                               return plans.at(name).kind == EntryPlan::Kind::LeaveAlone;
                             }),
              names.end());
  if (!anyToConvert) {
    return true;
  }
  const Status made = createDirectoryPath(pass.output.written);
  if (!made.ok()) {
    const std::string& shown = pass.output.shown.outputDirectory;
    const std::string& reason = made.systemText();
    failName(run, shown, "output_dir_failed", reason,
             "ERROR: " + shown + " unable to create (" + reason + ").", shown);
    return false;
  }
  return true;
}

// The lines and counts of one file of a directory pass, in its turn.
void showConvertedFile(ConvertRun& run, const DirectoryPass& pass, FileConversion& file,
                       int& converted) {
  ConsoleConversion console(run.console);
  file.events.replay(console, file.result);
  if (!file.converted) {
    return;
  }
  reportConversion(run.console, run.summary, file.result, pass.output.shown);
  run.console.print("\n");
  ++converted;
}

// One pass of the directory conversion: every entry of the directory whose
// name passes the test and names a regular file is converted into the pass's
// output directory, several files at once; each file's console lines, log
// lines and counts come in walk order. Answers false after a reported error.
bool convertDirectoryPass(ConvertRun& run, const std::string& directory, const DirectoryPass& pass,
                          int& converted) {
  DirectoryVisit visit(nativePath(directory));
  if (!visit.entered()) {
    const std::string& reason = visit.status().systemText();
    if (visit.failure() == DirectoryVisit::Failure::ReadingStart) {
      failName(run, directory, "directory_failed", reason,
               "ERROR: unable to read the current directory (" + reason + ").");
    } else {
      failName(run, directory, "directory_failed", reason,
               "ERROR: " + directory + " unable to enter (" + reason + ").");
    }
    return false;
  }
  std::vector<std::string> names;
  const Status listed = listEntryNames(".", names);
  if (!listed.ok()) {
    const std::string& error = listed.systemText();
    failName(run, directory, "directory_failed", error,
             "ERROR: " + directory + " unable to read (" + error + ").");
    return false;
  }
  names.erase(std::remove_if(names.begin(), names.end(),
                             [&](const std::string& name) { return !pass.wanted(name); }),
              names.end());
  // Byte order of the names, whatever order the file system lists them in.
  std::sort(names.begin(), names.end());
  std::map<std::string, EntryPlan> plans;
  if (!planPass(run, directory, pass, names, plans)) {
    names.clear();
  }
  const LevelFilter shownLevels = levelsConsoleConversionWants();
  const ConversionJob job = [&](Graph& work, FileConversion& file) {
    // After an interruption only the files already under way are finished.
    if (plans.at(file.name).kind != EntryPlan::Kind::Convert ||
        InterruptionExitHold::interrupted()) {
      return;
    }
    file.events.keepOnly(shownLevels);
    const OutputFile output{pass.output.written, convertedName(pass.fromPwf, file.name)};
    file.result = convertFile(run, work, pass.fromPwf, file.name, output, file.events);
    file.converted = true;
  };
  ProgressLine progress(run.console.mode());
  size_t delivered = 0;
  const ConversionDelivery show = [&](FileConversion& file) {
    if (!file.converted && InterruptionExitHold::interrupted()) {
      return;
    }
    progress.erase();
    const EntryPlan& plan = plans.at(file.name);
    if (plan.kind == EntryPlan::Kind::Refuse) {
      failPlanned(run, shownPath(directory, file.name), plan);
    } else {
      showConvertedFile(run, pass, file, converted);
    }
    ++delivered;
    const std::string next = delivered < names.size() ? names[delivered] : "";
    progress.show(progressText("Converting " + directory, delivered, names.size(), next));
  };
  const OutputOf outputOf = [&](const std::string& name) {
    return convertedName(pass.fromPwf, name);
  };
  {
    // Every file written gets its lines before an interruption ends the run.
    const InterruptionExitHold hold;
    convertInParallel(names, run.options.jobs, outputOf, job, show);
  }
  progress.erase();
  if (!visit.leave()) {
    const std::string& reason = visit.status().systemText();
    run.lost = true;
    failName(run, directory, "directory_failed", reason,
             "ERROR: unable to return to " + utf8Path(visit.start()) + " (" + reason + ").");
    return false;
  }
  return true;
}

void convertDirectory(ConvertRun& run, const std::string& directory) {
  run.console.print("--> Starting Mass Conversion\n");
  // Endings only, so that companions (x.graph.json), pictures, backups
  // (x.pwf.bak) and notes are left alone.
  const DirectoryPass toGraph = {
      [](const std::string& name) { return endsWith(name, ".pwf") || endsWith(name, ".ewp"); },
      true, passOutput(run, directory, "graph")};
  const DirectoryPass toPwf = {[](const std::string& name) { return endsWith(name, ".graph"); },
                               false, passOutput(run, directory, "pwf")};
  int converted = 0;
  int ignored = 0;
  bool ok = convertDirectoryPass(run, directory, toGraph, converted);
  run.pwfConverted = run.pwfConverted || converted >= 1;
  ok = ok && convertDirectoryPass(run, directory, toPwf, ignored);
  if (ok) {
    run.console.print("\n<-- Ending Mass Conversion");
  }
}

void convertName(ConvertRun& run, const std::string& name) {
  const Named named = examine(name);
  switch (named.kind) {
    case NameKind::Missing:
      failName(run, name, "missing", "no such file or directory",
               // Misspelt on purpose: the program has always said so.
               "ERROR: " + name + " does not exists.");
      return;
    case NameKind::Unreadable:
      failName(run, name, "not_convertible", named.status.systemText(),
               "ERROR: " + name + " unable to process (" + named.status.systemText() + ").");
      return;
    case NameKind::PwfFile:
    case NameKind::GraphFile:
      convertSingleFile(run, name, named.kind);
      return;
    case NameKind::OtherFile:
      if (endsLikeAConvertedName(name)) {
        failName(run, name, "not_convertible",
                 "the name ends in pwf or graph only in another letter case",
                 "ERROR: " + name + " is not converted: the names converted end in \"pwf\" or "
                 "\"graph\", in lower case.");
      } else {
        failName(run, name, "not_convertible", "the name ends in neither pwf nor graph",
                 "ERROR: " + name + " is not converted: the names converted end in \"pwf\" or "
                 "\"graph\".");
      }
      return;
    case NameKind::Directory:
      convertDirectory(run, name);
      return;
    case NameKind::Other:
      failName(run, name, "not_convertible", "neither a regular file nor a directory",
               "ERROR: " + name + " unable to process");
      return;
  }
}

// Makes the -o directory; false, with the reason shown, when it cannot be.
bool prepareOutputDirectory(ConvertRun& run) {
  if (run.outputDir.empty()) {
    return true;
  }
  std::error_code made;
  fs::create_directories(nativePath(run.outputDir), made);
  std::error_code ignored;
  if (!fs::is_directory(nativePath(run.outputDir), ignored)) {
    const std::string reason = directoryNotMade(run.outputDir, made).systemText();
    failName(run, run.outputDir, "output_dir_failed", reason,
             "ERROR: " + run.outputDir + " unable to create (" + reason + ").");
    return false;
  }
  run.absoluteOutputDir = absolutePath(run.outputDir);
  return true;
}

}  // namespace

bool convertLeavesRunToNextCommand(const RunOptions& options,
                                   const std::vector<std::string>& names) {
  if (!options.download && !options.upload) {
    return false;
  }
  for (const std::string& name : names) {
    if (kindOf(name) != NameKind::OtherFile) {
      return false;
    }
  }
  return true;
}

int convertNames(const RunOptions& options, Console& console, RunSummary& summary,
                 const std::vector<std::string>& names) {
  ConvertRun run(options, console, summary);
  if (prepareOutputDirectory(run)) {
    for (const std::string& name : names) {
      try {
        convertName(run, name);
      } catch (const std::bad_alloc&) {
        fatalError(kOutOfMemory);
      } catch (const std::exception& error) {
        // The file system calls report through error codes; this only guards
        // against a path text the platform cannot represent.
        failName(run, name, "not_convertible", error.what(),
                 "ERROR: " + name + " unable to process (" + error.what() + ").");
      }
      if (run.lost) {
        break;
      }
    }
  }
  if (run.pwfConverted && options.printSummary) {
    printSummary(console, summary);
  }
  if (console.mode() == ConsoleMode::Json) {
    printJsonSummary(console, summary);
  }
  return summary.exitStatus();
}
