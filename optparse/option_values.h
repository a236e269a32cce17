// What a parse produced: the text stored under each destination name.
#pragma once

#include <map>
#include <string>

namespace optparse {

// One looked-up value: its text and whether the destination had an entry.
class OptionValue {
 public:
  OptionValue();
  OptionValue(std::string text, bool present);

  // A flag reads true only for a present text that begins with the number 1
  // (after optional white space); "0", "2", "yes" and absent values are false.
  explicit operator bool() const;

  const std::string& text() const;
  bool present() const;

 private:
  std::string text_;
  bool present_ = false;
};

class OptionValues {
 public:
  // An absent destination gives an empty, not present value.
  OptionValue get(const std::string& dest) const;
  bool isSet(const std::string& dest) const;
  // Creates the destination with an empty text when it is missing.
  std::string& operator[](const std::string& dest);
  const std::map<std::string, std::string>& items() const;

 private:
  std::map<std::string, std::string> texts_;
};

}  // namespace optparse
