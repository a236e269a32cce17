// The command-line parser: options are described on it, it parses argc/argv
// once into a value table and the positional arguments, and it prints usage,
// help, version and error texts. Including this header gives the whole
// library.
#pragma once

#include <cstddef>
#include <deque>
#include <list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "optparse/option.h"
#include "optparse/option_values.h"
#include "optparse/text_wrap.h"

namespace optparse {

class OptionParser {
 public:
  OptionParser();
  // A copy's name tables refer to the copy's own options.
  OptionParser(const OptionParser& other);
  OptionParser& operator=(const OptionParser& other);
  virtual ~OptionParser();

  // A leading "usage: " (any letter case) is dropped: the usage line adds its own label.
  OptionParser& setUsage(const std::string& usage);
  OptionParser& setVersion(const std::string& version);
  OptionParser& setDescription(const std::string& description);
  OptionParser& setEpilog(const std::string& epilog);
  // Normally taken from argument 0 by parse(argc, argv) when still empty.
  OptionParser& setProgramName(const std::string& name);

  const std::string& usage() const;
  const std::string& version() const;
  const std::string& description() const;
  const std::string& epilog() const;
  const std::string& programName() const;

  // Names such as "-C" and "--convert", in either order. The reference stays
  // valid while more options are added. A name registered before is taken
  // over by the new option.
  Option& addOption(const std::string& name);
  Option& addOption(const std::string& name, const std::string& otherName);

  // Parser-level default of a destination; it wins over an option's own default.
  void setDefault(const std::string& dest, const std::string& text);

  // Argument 0 is the program path. Help, version and errors end the run
  // through exit().
  OptionValues& parse(int argc, char* const* argv);
  OptionValues& parse(const std::vector<std::string>& args);

  const std::vector<std::string>& arguments() const;
  // The value table as it stands, also after a parse that ended in an error.
  const OptionValues& values() const;
  const std::list<Option>& options() const;
  // The option a name is registered to, or null.
  const Option* findShort(const std::string& name) const;
  const Option* findLong(const std::string& name) const;

  std::string formatUsage() const;
  std::string formatVersion() const;
  std::string formatHelp() const;
  void printHelp() const;
  std::string formatOptionHelp(size_t indent) const;

  // Prints the usage, the message and a pointer to --help on standard
  // error, then exit(2). Never returns.
  virtual void error(const std::string& message);
  // Ends the process with the status. Overrides must not return either.
  virtual void exit(int status);

 private:
  Option& newOption();
  void registerName(Option& option, const std::string& name, bool& shortRemembered,
                    std::string& rememberedShort);
  void rebindTables(const OptionParser& source);
  void addStandardOptions();
  void handleLongOption(const std::string& text);
  void handleShortOption(const std::string& whole);
  // " (did you mean --NAME?)" for the nearest long option, or "".
  std::string suggestionFor(const std::string& longName) const;
  void process(const Option& option, const std::string& name, const std::string& argument);
  void applyDefaults();
  std::string expandProgramName(const std::string& text) const;
  // error() and exit() as seen from inside: the run stops here even when an
  // override returned.
  [[noreturn]] void fail(const std::string& message);
  [[noreturn]] void finish(int status);

  std::string usage_ = "%prog [options]";
  std::string version_;
  std::string description_;
  std::string programName_;
  std::string epilog_;
  OptionValues values_;
  std::list<Option> options_;
  std::map<std::string, Option*> shortTable_;
  std::map<std::string, Option*> longTable_;
  std::map<std::string, std::string> defaults_;
  std::deque<std::string> remaining_;
  std::vector<std::string> positional_;
};

// What OptionParserExcept throws where the plain parser would end the
// process: after help or version (status 0) and after an error (status 2),
// once the parser's own output is written.
class ParserExit : public std::runtime_error {
 public:
  explicit ParserExit(int status);
  int status() const { return status_; }

 private:
  int status_;
};

// Throws ParserExit instead of ending the process, so that the caller decides
// how the run ends.
class OptionParserExcept : public OptionParser {
 public:
  void exit(int status) override;
};

}  // namespace optparse
