// The convert command: one PWF or graph file, or a whole directory in both
// directions, with banners and the summary of outcomes.
#include <exception>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "app/conversion_report.h"
#include "app/directory_visit.h"
#include "app/directory_walk.h"
#include "app/nodix.h"
#include "convert/conversion.h"
#include "core/fatal.h"
#include "core/local_path.h"
#include "core/logger.h"
#include "core/strings.h"

namespace fs = std::filesystem;

namespace {

using Converter = std::function<void(const std::string& fileName, const char* outputDirectory)>;
using NameTest = std::function<bool(const std::string& fileName)>;

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

bool endsWithIgnoringCase(const std::string& text, const std::string& ending) {
  if (text.size() < ending.size()) {
    return false;
  }
  for (size_t i = 0; i < ending.size(); ++i) {
    const char c = text[text.size() - ending.size() + i];
    if (c != ending[i] && c != ending[i] - 'a' + 'A') {
      return false;
    }
  }
  return true;
}

// A name such as "MAP.PWF" looks converted but is not: the endings are
// compared byte for byte. Said plainly when no other command would run.
bool refusedForLetterCase(Nodix& nodix, const std::string& path) {
  if (nodix.values.isSet("download_graph") || nodix.values.isSet("upload_graph") ||
      !(endsWithIgnoringCase(path, "pwf") || endsWithIgnoringCase(path, "graph"))) {
    return false;
  }
  nodix.print("ERROR: %s is not converted: the names converted end in \"pwf\" or \"graph\", "
              "in lower case.", path.c_str());
  return true;
}

void convertPwf(Nodix& nodix, const ConversionSettings& settings, const std::string& path,
                const char* outputDirectory) {
  ConsoleConversion events(nodix);
  reportConversion(nodix, convertPwfToGraph(nodix, path, outputDirectory, settings, events));
}

void convertGraph(Nodix& nodix, const std::string& path, const char* outputDirectory) {
  ConsoleConversion events(nodix);
  reportConversion(nodix, convertGraphToPwf(nodix, path, outputDirectory, events));
}

int convertSingleFile(Nodix& nodix, const ConversionSettings& settings, const std::string& path) {
  if (endsWith(path, "pwf")) {
    nodix.print("--> Starting PWF Conversion\n");
    convertPwf(nodix, settings, path, ".");
    nodix.print("\n<-- Ending PWF Conversion");
    if (nodix.flag("print_summ")) {
      nodix.printSummary();
    }
    return kExitSuccess;
  }
  if (endsWith(path, "graph")) {
    nodix.print("--> Starting GRAPH Conversion\n");
    convertGraph(nodix, path, ".");
    nodix.print("\n<-- Ending GRAPH Conversion");
    return kExitSuccess;
  }
  return refusedForLetterCase(nodix, path) ? kExitFailure : kNotHandled;
}

// Whether a regular file of that name lies in the current directory. An entry
// whose status cannot be read is left alone: nothing could convert it.
bool isRegularFileHere(const std::string& name) {
  std::error_code ec;
  fs::file_status status = fs::status(nativePath(name), ec);
  if (ec && status.type() != fs::file_type::not_found) {
    Logger::instance().message(kLevelError, "Skipping %s: unable to read its status (%s).",
                               name.c_str(), ec.message().c_str());
    return false;
  }
  return fs::is_regular_file(status);
}

// One pass of the directory conversion: every entry of the directory whose
// name passes the test and names a regular file is converted into
// outputDirectory. Answers false after a reported error.
bool convertDirectoryPass(Nodix& nodix, const std::string& directory, const NameTest& wanted,
                          const char* outputDirectory, const Converter& convertOne) {
  DirectoryVisit visit(nativePath(directory));
  if (!visit.entered()) {
    if (visit.failure() == DirectoryVisit::Failure::ReadingStart) {
      nodix.print("ERROR: unable to read the current directory (%s).",
                  visit.error().message().c_str());
    } else {
      nodix.print("ERROR: %s unable to enter (%s).", directory.c_str(),
                  visit.error().message().c_str());
    }
    return false;
  }
  std::vector<std::string> names;
  std::string error;
  if (!listEntryNames(".", names, error)) {
    nodix.print("ERROR: %s unable to read (%s).", directory.c_str(), error.c_str());
    return false;
  }
  for (const std::string& name : names) {
    if (wanted(name) && isRegularFileHere(name)) {
      createDirectoryPath(outputDirectory);
      convertOne(name, outputDirectory);
      nodix.print("\n");
    }
  }
  if (!visit.leave()) {
    nodix.print("ERROR: unable to return to %s (%s).", utf8Path(visit.start()).c_str(),
                visit.error().message().c_str());
    return false;
  }
  return true;
}

int convertDirectory(Nodix& nodix, const ConversionSettings& settings,
                     const std::string& directory) {
  nodix.print("--> Starting Mass Conversion\n");
  int converted = 0;
  bool ok = convertDirectoryPass(
      nodix, directory,
      [](const std::string& name) { return contains(name, "pwf") || contains(name, "ewp"); },
      "graph",
      [&](const std::string& name, const char* output) {
        convertPwf(nodix, settings, name, output);
        ++converted;
      });
  ok = ok && convertDirectoryPass(
                 nodix, directory, [](const std::string& name) { return contains(name, "graph"); },
                 "pwf", [&](const std::string& name, const char* output) {
                   convertGraph(nodix, name, output);
                 });
  if (!ok) {
    return kExitFailure;
  }
  nodix.print("\n<-- Ending Mass Conversion");
  if (converted >= 1 && nodix.flag("print_summ")) {
    nodix.printSummary();
  }
  return kExitSuccess;
}

int convertObject(Nodix& nodix, const ConversionSettings& settings, const std::string& object) {
  std::error_code ec;
  fs::file_status status = fs::status(nativePath(object), ec);
  if (status.type() == fs::file_type::not_found) {
    nodix.print("ERROR: %s does not exists.", object.c_str());
    return kExitFailure;
  }
  if (ec) {
    nodix.print("ERROR: %s unable to process (%s).", object.c_str(), ec.message().c_str());
    return kExitFailure;
  }
  if (fs::is_regular_file(status)) {
    return convertSingleFile(nodix, settings, object);
  }
  if (fs::is_directory(status)) {
    return convertDirectory(nodix, settings, object);
  }
  nodix.print("ERROR: %s unable to process", object.c_str());
  return kExitFailure;
}

}  // namespace

int Nodix::convert(const std::string& object) {
  try {
    return convertObject(*this, conversionSettingsFrom(values), object);
  } catch (const std::bad_alloc&) {
    fatalError(kOutOfMemory);
  } catch (const std::exception& error) {
    // The file system calls report through error codes; this only guards
    // against a path text the platform cannot represent.
    print("ERROR: %s unable to process (%s).", object.c_str(), error.what());
    return kExitFailure;
  }
}

void Nodix::printSummary() {
  print("\n-------------Summary----------------");
  print("Processed: %d", processed);
  print("Opened: %d", opened);
  print("Bad: %d", bad);
  print("Good: %d", good);
  print("Fixed: %d", fixed);
  print("Saved: %d", saved);
  print("Exceptions: %d", exceptions);
  print("Format Errors: %d", formatErrors);
  print("Unsaved: %d", unsaved);
  print("Unsaved (Good): %d", unsavedGood);
  print("------------------------------------");
}
