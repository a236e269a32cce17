// One command-line option: its names, what it does with its argument, and
// its entry in the help text.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace optparse {

class Option;
class OptionParser;

// Called by options with the action "callback" instead of storing anything.
class OptionCallback {
 public:
  virtual ~OptionCallback();
  // `name` is the option as typed ("-x" or "--name"), `value` its argument.
  virtual void operator()(const Option& option, const std::string& name,
                          const std::string& value, const OptionParser& parser) = 0;
};

class Option {
 public:
  // Setters return the option so that one option is configured in one chain.
  // Actions that take no argument set argumentCount to 0; other actions leave
  // it as it is.
  Option& action(const std::string& action);
  Option& type(const std::string& type);
  Option& dest(const std::string& dest);
  Option& defaultValue(const std::string& text);
  Option& argumentCount(unsigned count);
  Option& constValue(const std::string& text);
  Option& choices(std::vector<std::string> choices);
  Option& help(const std::string& text);
  Option& metavar(const std::string& metavar);
  // Not owned: the callback must outlive every parse that can call it.
  Option& callback(OptionCallback& callback);

  const std::set<std::string>& shortNames() const;
  const std::set<std::string>& longNames() const;
  const std::string& action() const;
  const std::string& type() const;
  const std::string& dest() const;
  const std::string& defaultValue() const;
  unsigned argumentCount() const;
  const std::string& constValue() const;
  const std::vector<std::string>& choices() const;
  const std::string& help() const;
  const std::string& metavar() const;
  OptionCallback* callback() const;

  // Empty when the argument suits the option's type; otherwise the complete
  // error message, such as "option --size: invalid integer value: 'ten'".
  std::string checkValue(const std::string& name, const std::string& value) const;

  // The left column of the help: "-C OBJECT, --convert=OBJECT" behind
  // `indent` blanks, short names first, each group in byte order.
  std::string formatNames(size_t indent) const;
  // The whole help entry: names column, wrapped help text, line ends.
  std::string formatHelp(size_t indent) const;

 private:
  friend class OptionParser;

  std::string argumentName() const;
  std::string expandedHelp() const;

  std::set<std::string> shortNames_;
  std::set<std::string> longNames_;
  std::string action_ = "store";
  std::string type_ = "string";
  std::string dest_;
  std::string defaultValue_;
  unsigned argumentCount_ = 1;
  std::string constValue_;
  std::vector<std::string> choices_;
  std::string help_;
  std::string metavar_;
  OptionCallback* callback_ = nullptr;
};

}  // namespace optparse
