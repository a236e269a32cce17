// The application object: the graph being worked on, the conversion
// counters, the parsed command line, and every command of the program.
//
// The graph is the object's base, so its members keep the names nodes,
// header and author, and the object itself passes wherever the graph,
// repair and conversion code take a Graph.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/printf_check.h"
#include "graph/graph.h"
#include "optparse/option_parser.h"

constexpr int kExitSuccess = 0;
// The failure status scripts have always tested for.
constexpr int kExitFailure = 254;
// The option parser's own status after an option error.
constexpr int kExitOptionError = 2;
// What convertAll() answers when every name is a regular file whose name ends
// in neither "pwf" nor "graph"; run() then tries the commands after convert.
constexpr int kNotHandled = -1;

// What the console shows: every text, only failures and the summary (-q),
// or one JSON object per line instead of the texts (--json). The log gets
// the same lines in every mode.
enum class ConsoleMode { Texts, Quiet, Json };

class Nodix : public Graph {
 public:
  Nodix();
  Nodix(const Nodix&) = delete;
  Nodix& operator=(const Nodix&) = delete;

  // The one object of the process, created on first use.
  static Nodix& instance();

  // Sets the locale, parses the command line and prepares the log. False when
  // the parser has already said all there is to say (help, version, or an
  // option error); parserStatus() then tells the exit status.
  bool init(int argc, char** argv);
  int parserStatus() const { return parserStatus_; }

  // Runs the one command the options ask for, on every name given; 0 or 254.
  int run();

  // A console message: standard output in text mode, and the log at "INFO"
  // (trimmed) in every mode.
  void print(const char* format, ...) NODIX_PRINTF(2, 3);
  // The same for a message quiet runs keep: a failure or the summary.
  void printEssential(const char* format, ...) NODIX_PRINTF(2, 3);
  // One line of JSON on standard output, never logged.
  void writeJsonLine(const std::string& line);

  // The commands. Each of convertAll, generateCredits and the host-taking
  // ones handles all the names of one run.
  int checkGraph(const std::string& file);
  int infoGraph(const std::string& file);
  // Writes "file.svg", a picture of the graph file; 254 when the file does
  // not load or the picture cannot be written.
  int drawGraph(const std::string& file);
  int convert(const std::string& object);
  int convertAll(const std::vector<std::string>& objects);
  int downloadGraph(const std::string& name);
  int uploadGraph(const std::string& file);
  int generateCredits(const std::vector<std::string>& directories);
  void printSummary();

  // The check, repair and thinning of repair/ on this object's graph, with
  // diagnostics in the log and the passes counted in checkPasses.
  bool checkNodes(bool repair);
  void deleteNode(int32_t number);
  void removeUselessConnections(int32_t position);

  // Reads an option flag ("1" is true).
  bool flag(const char* dest) const;

  // Passes of checkNodes above; the conversions count their own.
  int32_t checkPasses = 0;

  int32_t processed = 0;
  int32_t bad = 0;
  int32_t good = 0;
  int32_t fixed = 0;
  int32_t saved = 0;
  int32_t exceptions = 0;
  int32_t formatErrors = 0;
  int32_t opened = 0;
  int32_t unsaved = 0;
  int32_t unsavedGood = 0;

  ConsoleMode console = ConsoleMode::Texts;

  optparse::OptionValues values;
  std::vector<std::string> arguments;
  optparse::OptionParserExcept parser;

 private:
  void configureParser();
  void checkHostOptions();
  void setUpLog();
  // Tells the user when the log named by setUpLog cannot take lines.
  void warnIfLogUnwritable();
  void resetCounters();
  void emit(bool toConsole, const char* text);

  int parserStatus_ = kExitSuccess;
};
