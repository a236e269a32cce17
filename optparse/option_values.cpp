/*
 * Implements the result of a parse: OptionValues keeps one text per destination name in a map, and
 * get wraps a found text in an OptionValue marked present, or returns a default one, empty and not
 * present, for an unknown name.
 */
#include "optparse/option_values.h"

#include <utility>

#include "optparse/number_scan.h"

namespace optparse {

OptionValue::OptionValue() = default;

OptionValue::OptionValue(std::string text, bool present)
    : text_(std::move(text)), present_(present) {}

OptionValue::operator bool() const {
  if (!present_) {
    return false;
  }
  // True needs both an entry and a leading integer equal to 1: "1x", " 1", "+1" and "01" qualify,
  // while "10" and "-1" do not.
  const std::optional<int64_t> number = leadingInteger(text_);
  return number && *number == 1;
}

const std::string& OptionValue::text() const { return text_; }

bool OptionValue::present() const { return present_; }

OptionValue OptionValues::get(const std::string& dest) const {
  const auto found = texts_.find(dest);
  return found == texts_.end() ? OptionValue() : OptionValue(found->second, true);
}

bool OptionValues::isSet(const std::string& dest) const { return texts_.count(dest) != 0; }

// Even a read through this operator inserts an empty entry, after which isSet and get report the
// name as present.
std::string& OptionValues::operator[](const std::string& dest) { return texts_[dest]; }

const std::map<std::string, std::string>& OptionValues::items() const { return texts_; }

}  // namespace optparse
