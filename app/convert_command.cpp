// The convert command: PWF and graph files and whole directories, named one
// after another, each with its banners, and one summary of outcomes at the
// end. A directory's files are converted several at once.
#include "app/convert_command.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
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
  // A PWF file was converted: the summary is due.
  bool pwfConverted = false;
  // The start directory could not be made current again: relative names
  // would now mean other files, so the run stops.
  bool lost = false;
};

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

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
              const std::string& reason, const std::string& message) {
  reportNameFailure(run.console, run.summary, name, outcome, reason, message);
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
  // Standard output carries nothing but JSON lines in --json runs, and
  // nothing at all in quiet runs that go well.
  std::FILE* askOn = console.failureStream();
  if (!conversionMayReplace(target, run.options.force, askOn)) {
    failName(run, path, "declined", "the user kept the existing " + target, "");
    return;
  }
  console.print(fromPwf ? "--> Starting PWF Conversion\n" : "--> Starting GRAPH Conversion\n");
  ConsoleConversion events(console);
  Graph graph;
  const ConversionResult result =
      fromPwf ? convertPwfToGraph(graph, path, output, run.options.conversion, events)
              : convertGraphToPwf(graph, path, output, events);
  reportConversion(console, run.summary, result, ShownPaths{"", run.outputDir});
  console.print(fromPwf ? "\n<-- Ending PWF Conversion" : "\n<-- Ending GRAPH Conversion");
  run.pwfConverted = run.pwfConverted || fromPwf;
}

// Whether a regular file of that name lies in the current directory. An entry
// whose status cannot be read is left alone: nothing could convert it.
bool isRegularFileHere(const std::string& name, DiagnosticSink& log) {
  std::error_code ec;
  fs::file_status status = fs::status(nativePath(name), ec);
  if (ec && status.type() != fs::file_type::not_found) {
    log.message(kLevelError, "Skipping %s: unable to read its status (%s).", name.c_str(),
                ec.message().c_str());
    return false;
  }
  return fs::is_regular_file(status);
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
  const ConversionJob job = [&](Graph& work, FileConversion& file) {
    if (!isRegularFileHere(file.name, file.events)) {
      return;
    }
    createDirectoryPath(pass.output.written);
    const OutputFile output{pass.output.written, convertedName(pass.fromPwf, file.name)};
    file.result = convertFile(run, work, pass.fromPwf, file.name, output, file.events);
    file.converted = true;
  };
  ProgressLine progress(run.console.mode());
  size_t delivered = 0;
  const ConversionDelivery show = [&](FileConversion& file) {
    progress.erase();
    showConvertedFile(run, pass, file, converted);
    ++delivered;
    const std::string next = delivered < names.size() ? names[delivered] : "";
    progress.show(progressText("Converting " + directory, delivered, names.size(), next));
  };
  const OutputOf outputOf = [&](const std::string& name) {
    return convertedName(pass.fromPwf, name);
  };
  convertInParallel(names, run.options.jobs, outputOf, job, show);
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
  const DirectoryPass toGraph = {
      [](const std::string& name) { return contains(name, "pwf") || contains(name, "ewp"); },
      true, passOutput(run, directory, "graph")};
  const DirectoryPass toPwf = {[](const std::string& name) { return contains(name, "graph"); },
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
    const std::string reason = made ? made.message() : "not a directory";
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
