/*
 * Holds the settings of one command-line option, filled through chained setters, with OptionParser
 * as a friend that reaches the private fields. checkValue tests an argument against the option's
 * type using the locale-independent recognisers and builds the full error message. formatNames and
 * formatHelp lay out the help entry in the fixed columns of help_layout.h and wrap the help text
 * with wrapText.
 */
#include "optparse/option.h"

#include <utility>

#include "optparse/help_layout.h"
#include "optparse/number_scan.h"
#include "optparse/text_wrap.h"

namespace optparse {
namespace {

// For exactly these actions, action() sets argumentCount_ to 0.
bool actionTakesNoArgument(const std::string& action) {
  static const std::set<std::string> kWithoutArgument = {
      "store_const", "store_true", "store_false", "append_const", "count", "help", "version"};
  return kWithoutArgument.count(action) != 0;
}

// Only ASCII letters change, so the result does not depend on the locale.
std::string upperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return text;
}

std::string quotedChoices(const std::vector<std::string>& choices) {
  std::string joined;
  for (const std::string& choice : choices) {
    if (!joined.empty()) {
      joined += ", ";
    }
    joined += "'" + choice + "'";
  }
  return joined;
}

// The problem with a value of the given type, or empty when there is none.
std::string typeProblem(const std::string& type, const std::string& value,
                        const std::vector<std::string>& choices) {
  // "int" and "long" are both held to the signed 32-bit range.
  if (type == "int" || type == "long") {
    return beginsWithInt32(value) ? "" : "invalid integer value";
  }
  if (type == "float" || type == "double") {
    return beginsWithFloat(value) ? "" : "invalid floating-point value";
  }
  if (type == "complex") {
    return beginsWithComplex(value) ? "" : "invalid complex value";
  }
  if (type == "choice") {
    for (const std::string& choice : choices) {
      if (choice == value) {
        return "";
      }
    }
    return "invalid choice";
  }
  // Any type not named above, such as the default "string", accepts every value.
  return "";
}

}  // namespace

OptionCallback::~OptionCallback() = default;

Option& Option::action(const std::string& action) {
  action_ = action;
  // The count is only ever lowered here. Choosing an argument-taking action afterwards does not
  // restore 1, and an argumentCount call made after action() overrides the 0.
  if (actionTakesNoArgument(action)) {
    argumentCount_ = 0;
  }
  return *this;
}

Option& Option::type(const std::string& type) {
  type_ = type;
  return *this;
}

Option& Option::dest(const std::string& dest) {
  dest_ = dest;
  return *this;
}

Option& Option::defaultValue(const std::string& text) {
  defaultValue_ = text;
  return *this;
}

Option& Option::argumentCount(unsigned count) {
  argumentCount_ = count;
  return *this;
}

Option& Option::constValue(const std::string& text) {
  constValue_ = text;
  return *this;
}

Option& Option::choices(std::vector<std::string> choices) {
  choices_ = std::move(choices);
  return *this;
}

Option& Option::help(const std::string& text) {
  help_ = text;
  return *this;
}

Option& Option::metavar(const std::string& metavar) {
  metavar_ = metavar;
  return *this;
}

Option& Option::callback(OptionCallback& callback) {
  callback_ = &callback;
  return *this;
}

const std::set<std::string>& Option::shortNames() const { return shortNames_; }
const std::set<std::string>& Option::longNames() const { return longNames_; }
const std::string& Option::action() const { return action_; }
const std::string& Option::type() const { return type_; }
const std::string& Option::dest() const { return dest_; }
const std::string& Option::defaultValue() const { return defaultValue_; }
unsigned Option::argumentCount() const { return argumentCount_; }
const std::string& Option::constValue() const { return constValue_; }
const std::vector<std::string>& Option::choices() const { return choices_; }
const std::string& Option::help() const { return help_; }
const std::string& Option::metavar() const { return metavar_; }
OptionCallback* Option::callback() const { return callback_; }

std::string Option::checkValue(const std::string& name, const std::string& value) const {
  const std::string problem = typeProblem(type_, value, choices_);
  if (problem.empty()) {
    return problem;
  }
  // For example, "option --mode: invalid choice: 'x' (choose from 'a', 'b')".
  std::string message = "option " + name + ": " + problem + ": '" + value + "'";
  if (type_ == "choice") {
    message += " (choose from " + quotedChoices(choices_) + ")";
  }
  return message;
}

// Without a metavar, the argument is shown as the upper-cased type, for example "STRING".
std::string Option::argumentName() const { return metavar_.empty() ? upperCase(type_) : metavar_; }

std::string Option::formatNames(size_t indent) const {
  // Only a count of exactly 1 shows the argument name, so options taking 0 or several arguments
  // show bare names.
  const bool takesArgument = argumentCount_ == 1;
  const std::string shortSuffix = takesArgument ? " " + argumentName() : "";
  const std::string longSuffix = takesArgument ? "=" + argumentName() : "";
  std::string names(indent, ' ');
  bool first = true;
  for (const std::string& name : shortNames_) {
    names += (first ? "-" : ", -") + name + shortSuffix;
    first = false;
  }
  for (const std::string& name : longNames_) {
    names += (first ? "--" : ", --") + name + longSuffix;
    first = false;
  }
  return names;
}

std::string Option::expandedHelp() const {
  // Without a default, "%default" stays visible rather than vanishing.
  return defaultValue_.empty() ? help_ : replaceEvery(help_, "%default", defaultValue_);
}

std::string Option::formatHelp(size_t indent) const {
  std::string entry = formatNames(indent);
  // Limit 23 against column 24 keeps at least two blanks between the columns. A 22-character entry
  // gets two blanks of padding, while a 23-character one would get only one, so its help moves to
  // the next line.
  const bool helpOnNextLine = entry.size() >= kSameLineLimit;
  if (helpOnNextLine) {
    entry += '\n';
  } else {
    // For example, "  -v, --verbose" is 15 characters and gets 9 blanks, so the help starts at
    // column 24.
    entry.append(kHelpColumn - entry.size(), ' ');
  }
  // Without help text, the entry still ends with exactly one line end, whichever layout was
  // chosen.
  if (help_.empty()) {
    if (!helpOnNextLine) {
      entry += '\n';
    }
    return entry;
  }
  return entry + wrapText(expandedHelp(), kHelpColumn, kLineWidth, helpOnNextLine);
}

}  // namespace optparse
