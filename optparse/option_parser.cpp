/*
 * Implements the command-line parser. Options live in a std::list so the references returned by
 * addOption stay valid, and two maps send short letters and long names (without dashes) to those
 * options. parse copies the arguments into a deque and consumes it from the front, routing long
 * options, short clusters and positionals, and process writes each result into the value table by
 * action. Defaults are filled in after the loop. Help, version and errors leave through fail and
 * finish, which call the virtual error and exit and abort if an override returns. Copies rebuild
 * both maps so they point at the copy's own options.
 */
#include "optparse/option_parser.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <optional>

#include "optparse/help_layout.h"
#include "optparse/nearest_name.h"
#include "optparse/number_scan.h"
#include "optparse/program_name.h"

namespace optparse {
namespace {

// Writes the bytes as they are, with no newline added, so callers append their own.
void write(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// Compares the first seven characters with "usage: " and lowercases only ASCII capitals. For
// example "USAGE: %prog" matches, while "usage:%prog" and texts shorter than seven characters do
// not.
bool startsWithUsageLabel(const std::string& text) {
  static const std::string kLabel = "usage: ";
  if (text.size() < kLabel.size()) {
    return false;
  }
  for (size_t i = 0; i < kLabel.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
    if (c != kLabel[i]) {
      return false;
    }
  }
  return true;
}

// Turns a long name into a destination, for example "no-fix-nodes" into "no_fix_nodes".
std::string destFromLongName(std::string name) {
  for (char& c : name) {
    if (c == '-') {
      c = '_';
    }
  }
  return name;
}

// The count stays a 32-bit number: it saturates instead of overflowing.
std::string incrementedCount(const OptionValue& stored) {
  // Text with no leading integer counts as 0, so a destination that is unset or holds "abc"
  // becomes 1.
  const std::optional<int64_t> read = leadingInteger(stored.text());
  int64_t count = read ? *read : 0;
  count = std::max<int64_t>(count, std::numeric_limits<int32_t>::min());
  // The value is first clamped to the 32-bit minimum and then incremented and capped at the
  // maximum. For example "-99999999999" becomes -2147483648 and then -2147483647, while
  // "2147483647" plus one is capped back to 2147483647.
  count = std::min<int64_t>(count + 1, std::numeric_limits<int32_t>::max());
  return std::to_string(count);
}

}  // namespace

OptionParser::OptionParser() = default;

// Both name tables are left out of the copied members: copying them would keep pointers into
// other's list, so rebindTables rebuilds them for this copy.
OptionParser::OptionParser(const OptionParser& other)
    : usage_(other.usage_),
      version_(other.version_),
      description_(other.description_),
      programName_(other.programName_),
      epilog_(other.epilog_),
      values_(other.values_),
      options_(other.options_),
      defaults_(other.defaults_),
      remaining_(other.remaining_),
      positional_(other.positional_) {
  rebindTables(other);
}

OptionParser& OptionParser::operator=(const OptionParser& other) {
  // Needed because rebindTables clears the target table before reading the source, and on
  // self-assignment those are the same map, which would empty both tables.
  if (this != &other) {
    usage_ = other.usage_;
    version_ = other.version_;
    description_ = other.description_;
    programName_ = other.programName_;
    epilog_ = other.epilog_;
    values_ = other.values_;
    options_ = other.options_;
    defaults_ = other.defaults_;
    remaining_ = other.remaining_;
    positional_ = other.positional_;
    rebindTables(other);
  }
  return *this;
}

OptionParser::~OptionParser() = default;

// Pairs each option of source with the copy at the same list position, keyed by address. Each
// entry in source's tables is then rebuilt to point at the matching copy.
void OptionParser::rebindTables(const OptionParser& source) {
  // options_ is already a copy of source.options_, element for element.
  std::map<const Option*, Option*> counterpart;
  auto copied = options_.begin();
  for (const Option& original : source.options_) {
    counterpart[&original] = &*copied++;
  }
  auto rebind = [&counterpart](const std::map<std::string, Option*>& from,
                               std::map<std::string, Option*>& to) {
    // Clearing first drops names that belonged to this parser before an assignment, such as an
    // option that the source never had.
    to.clear();
    for (const auto& entry : from) {
      const auto found = counterpart.find(entry.second);
      if (found != counterpart.end()) {
        to[entry.first] = found->second;
      }
    }
  };
  rebind(source.shortTable_, shortTable_);
  rebind(source.longTable_, longTable_);
}

OptionParser& OptionParser::setUsage(const std::string& usage) {
  // Seven is the length of "usage: ", so "Usage: %prog FILE" is stored as "%prog FILE".
  usage_ = startsWithUsageLabel(usage) ? usage.substr(7) : usage;
  return *this;
}

OptionParser& OptionParser::setVersion(const std::string& version) {
  version_ = version;
  return *this;
}

OptionParser& OptionParser::setDescription(const std::string& description) {
  description_ = description;
  return *this;
}

OptionParser& OptionParser::setEpilog(const std::string& epilog) {
  epilog_ = epilog;
  return *this;
}

OptionParser& OptionParser::setProgramName(const std::string& name) {
  programName_ = name;
  return *this;
}

const std::string& OptionParser::usage() const { return usage_; }
const std::string& OptionParser::version() const { return version_; }
const std::string& OptionParser::description() const { return description_; }
const std::string& OptionParser::epilog() const { return epilog_; }
const std::string& OptionParser::programName() const { return programName_; }

// A std::list never moves its elements, so the returned reference and the name-table pointers stay
// valid while more options are added.
Option& OptionParser::newOption() {
  options_.emplace_back();
  return options_.back();
}

void OptionParser::registerName(Option& option, const std::string& name, bool& shortRemembered,
                                std::string& rememberedShort) {
  // A name starting with "--" is long. Its text after the dashes sets the destination only if none
  // is set yet, so with two long names the first one wins.
  if (name.compare(0, 2, "--") == 0) {
    const std::string longName = name.substr(2);
    if (option.dest_.empty()) {
      option.dest_ = destFromLongName(longName);
    }
    option.longNames_.insert(longName);
    // Assigning the table entry takes the name over from an option that registered it earlier.
    // That older option still lists the name in its own longNames_.
    longTable_[longName] = &option;
    return;
  }
  // Only the character after the dash is kept, so "-C" registers "C". A lone "-" registers the
  // empty name.
  const std::string shortName = name.size() > 1 ? name.substr(1, 1) : "";
  // The first short name is remembered so it can become the destination when no long name is
  // given.
  if (!shortRemembered) {
    shortRemembered = true;
    rememberedShort = shortName;
  }
  option.shortNames_.insert(shortName);
  shortTable_[shortName] = &option;
}

Option& OptionParser::addOption(const std::string& name) {
  Option& option = newOption();
  bool shortRemembered = false;
  std::string rememberedShort;
  registerName(option, name, shortRemembered, rememberedShort);
  if (option.dest_.empty()) {
    option.dest_ = rememberedShort;
  }
  return option;
}

// Either order gives the same destination: for example "--generate-credits" with "-L" gives
// generate_credits, and "-y" with "-z" gives y.
Option& OptionParser::addOption(const std::string& name, const std::string& otherName) {
  Option& option = newOption();
  bool shortRemembered = false;
  std::string rememberedShort;
  registerName(option, name, shortRemembered, rememberedShort);
  registerName(option, otherName, shortRemembered, rememberedShort);
  // A long name gives the destination wherever it stands.
  if (option.dest_.empty()) {
    option.dest_ = rememberedShort;
  }
  return option;
}

void OptionParser::setDefault(const std::string& dest, const std::string& text) {
  defaults_[dest] = text;
}

const std::vector<std::string>& OptionParser::arguments() const { return positional_; }

const OptionValues& OptionParser::values() const { return values_; }

const std::list<Option>& OptionParser::options() const { return options_; }

const Option* OptionParser::findShort(const std::string& name) const {
  const auto found = shortTable_.find(name);
  return found == shortTable_.end() ? nullptr : found->second;
}

const Option* OptionParser::findLong(const std::string& name) const {
  const auto found = longTable_.find(name);
  return found == longTable_.end() ? nullptr : found->second;
}

OptionValues& OptionParser::parse(int argc, char* const* argv) {
  // The program name is taken from argument 0 only when it is still empty, so a name set earlier
  // by setProgramName is kept.
  if (programName_.empty() && argc > 0 && argv != nullptr && argv[0] != nullptr) {
    programName_ = programNameFromPath(argv[0]);
  }
  std::vector<std::string> args;
  for (int i = 1; i < argc && argv != nullptr; ++i) {
    // Arguments start at index 1, and a null element becomes the empty text, which is treated as a
    // positional.
    args.emplace_back(argv[i] != nullptr ? argv[i] : "");
  }
  return parse(args);
}

void OptionParser::addStandardOptions() {
  // Both go to the front, the help option ending up first.
  if (!version_.empty()) {
    addOption("--version").action("version").help("show program's version number and exit");
    // Each standard option is moved to the front just after it is added. Version goes first and
    // help after it, so help ends up ahead of version.
    options_.splice(options_.begin(), options_, std::prev(options_.end()));
  }
  addOption("-h", "--help").action("help").help("show this help message and exit");
  options_.splice(options_.begin(), options_, std::prev(options_.end()));
}

OptionValues& OptionParser::parse(const std::vector<std::string>& args) {
  // The arguments become a deque because every handler pops its own element from the front, takes
  // a following argument when it needs one, and may push the rest of a short cluster back onto the
  // front.
  remaining_.assign(args.begin(), args.end());
  addStandardOptions();
  while (!remaining_.empty()) {
    const std::string current = remaining_.front();
    // The first "--" ends option parsing: everything after it is positional, including further
    // "--" elements.
    if (current == "--") {
      remaining_.pop_front();
      positional_.insert(positional_.end(), remaining_.begin(), remaining_.end());
      remaining_.clear();
    } else if (current.compare(0, 2, "--") == 0) {
      handleLongOption(current.substr(2));
    } else if (current.size() > 1 && current[0] == '-') {
      // Needs a dash plus at least one more character. Long forms were already handled by the
      // branch above.
      handleShortOption(current);
    } else {
      // "-" alone and the empty text are positional too.
      remaining_.pop_front();
      positional_.push_back(current);
    }
  }
  // Defaults are applied only after all arguments are consumed, so a count starts from the text
  // its own occurrences stored and never from a default.
  applyDefaults();
  return values_;
}

void OptionParser::handleLongOption(const std::string& text) {
  remaining_.pop_front();
  // The split is at the first '=', so "--convert=a=b" gives the name "convert" and the argument
  // "a=b". An option that takes no argument ignores the attached text.
  const size_t equals = text.find('=');
  const bool attached = equals != std::string::npos;
  const std::string name = attached ? text.substr(0, equals) : text;
  std::string argument = attached ? text.substr(equals + 1) : "";
  const Option* option = findLong(name);
  if (option == nullptr) {
    // fail never returns, so option is not null past this check.
    fail("no such option: --" + name + suggestionFor(name));
  }
  if (option->argumentCount() == 1) {
    // The next element is the argument whatever it looks like, even "-V".
    if (!attached && !remaining_.empty()) {
      argument = remaining_.front();
      remaining_.pop_front();
    }
    // An empty argument is rejected whether it was attached, as in "--convert=", or separate, as
    // in "--convert" followed by "".
    if (argument.empty()) {
      fail("--" + name + " option requires an argument");
    }
  }
  process(*option, "--" + name, argument);
}

std::string OptionParser::suggestionFor(const std::string& longName) const {
  std::vector<std::string> known;
  for (const auto& entry : longTable_) {
    known.push_back(entry.first);
  }
  const std::string nearest = nearestName(longName, known);
  return nearest.empty() ? "" : " (did you mean --" + nearest + "?)";
}

void OptionParser::handleShortOption(const std::string& whole) {
  remaining_.pop_front();
  // Only the first letter after the dash is looked up, so "-abc" looks up "a".
  const std::string letter = whole.substr(1, 1);
  const Option* option = findShort(letter);
  if (option == nullptr) {
    fail("no such option: -" + letter);
  }
  std::string argument;
  if (option->argumentCount() == 1) {
    // The rest of the cluster is the argument, so "-Cab" stores "ab" and "-aCx" ends with "x" for
    // C.
    argument = whole.substr(2);
    if (argument.empty()) {
      if (remaining_.empty()) {
        fail("-" + letter + " option requires an argument");
      }
      // Unlike a long option, an empty next element is a valid argument here.
      argument = remaining_.front();
      remaining_.pop_front();
    }
  } else if (whole.size() > 2) {
    // A cluster such as "-abc" goes on as "-bc".
    remaining_.push_front("-" + whole.substr(2));
  }
  // The name is passed as typed, either "-" plus the letter or "--" plus the long name, and it
  // appears in check messages and callbacks.
  process(*option, "-" + letter, argument);
}

void OptionParser::process(const Option& option, const std::string& name,
                           const std::string& argument) {
  const std::string& action = option.action();
  // append is handled like store: the checked text replaces the stored one, so the last occurrence
  // wins.
  if (action == "store" || action == "append") {
    const std::string problem = option.checkValue(name, argument);
    if (!problem.empty()) {
      fail(problem);
    }
    values_[option.dest()] = argument;
  } else if (action == "store_const" || action == "append_const") {
    values_[option.dest()] = option.constValue();
  } else if (action == "store_true") {
    values_[option.dest()] = "1";
  } else if (action == "store_false") {
    values_[option.dest()] = "0";
  } else if (action == "count") {
    // The increment reads whatever text the destination holds at this point, including text stored
    // there by a different option.
    values_[option.dest()] = incrementedCount(values_.get(option.dest()));
  } else if (action == "help") {
    printHelp();
    // finish stops the run, so nothing after the help option is parsed.
    finish(0);
  } else if (action == "version") {
    write(stdout, formatVersion() + "\n");
    finish(0);
  } else if (action == "callback") {
    // A callback option with no callback set, and any action not listed here, leaves the value
    // table unchanged.
    if (option.callback() != nullptr) {
      (*option.callback())(option, name, argument, *this);
    }
  }
}

void OptionParser::applyDefaults() {
  // Only destinations still missing get a default; the parser's own defaults
  // go first, so they win over an option's default for the same destination.
  for (const auto& entry : defaults_) {
    if (!values_.isSet(entry.first)) {
      values_[entry.first] = entry.second;
    }
  }
  // Options are visited in list order and isSet is checked each time, so the first option with a
  // default wins among options that share a destination.
  for (const Option& option : options_) {
    if (!option.defaultValue().empty() && !values_.isSet(option.dest())) {
      values_[option.dest()] = option.defaultValue();
    }
  }
}

std::string OptionParser::expandProgramName(const std::string& text) const {
  // Every "%prog" in the text is replaced by the current program name, so the result depends on
  // whether parse has already set it.
  return replaceEvery(text, "%prog", programName_);
}

std::string OptionParser::formatUsage() const {
  // The label is always "Usage: ", which is why setUsage strips a leading one.
  return "Usage: " + expandProgramName(usage_) + "\n";
}

std::string OptionParser::formatVersion() const { return expandProgramName(version_); }

std::string OptionParser::formatOptionHelp(size_t indent) const {
  std::string text;
  for (const Option& option : options_) {
    text += option.formatHelp(indent);
  }
  return text;
}

// The help text is built as: usage line, blank line, wrapped description, "Options:" and one entry
// per option in list order. A wrapped epilog follows after a blank line when one is set.
std::string OptionParser::formatHelp() const {
  std::string text = formatUsage() + "\n";
  if (!description_.empty()) {
    text += wrapText(description_, 0, kLineWidth, true) + "\n";
  }
  text += "Options:\n";
  text += formatOptionHelp(kOptionIndent);
  if (!epilog_.empty()) {
    text += "\n" + wrapText(epilog_, 0, kLineWidth, true);
  }
  return text;
}

void OptionParser::printHelp() const { write(stdout, formatHelp()); }

void OptionParser::error(const std::string& message) {
  // Whatever the program printed before comes out ahead of the error.
  std::fflush(stdout);
  // The usage is followed by an empty line, then the error message and a pointer to --help.
  write(stderr, formatUsage() + "\n");
  write(stderr, programName_ + ": error: " + message + "\n");
  write(stderr, "Try '" + programName_ + " --help' for more information.\n");
  std::fflush(stderr);
  finish(2);
}

void OptionParser::exit(int status) {
  std::fflush(stdout);
  std::exit(status);
}

void OptionParser::fail(const std::string& message) {
  error(message);
  // Reached only if an override of error returns. Aborting keeps callers from continuing with a
  // half-parsed state.
  std::abort();
}

void OptionParser::finish(int status) {
  // Help and version output is complete before the caller sees the status.
  std::fflush(stdout);
  // With OptionParserExcept, exit throws ParserExit, which passes through here and through fail to
  // the caller of parse. The abort is reached only when an override returns.
  exit(status);
  std::abort();
}

ParserExit::ParserExit(int status)
    : std::runtime_error("option parser exit " + std::to_string(status)), status_(status) {}

// The exception carries the status, so a caller can tell help and version (0) from errors (2).
void OptionParserExcept::exit(int status) { throw ParserExit(status); }

}  // namespace optparse
