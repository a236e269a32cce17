/*
 * Puts the option's own text before the positional words, then runs one command on each name in
 * turn; a failed name never stops the loop.
 */
#include "app/command_names.h"

std::vector<std::string> commandNames(const std::string& first,
                                      const std::vector<std::string>& positional) {
  std::vector<std::string> names = {first};
  names.insert(names.end(), positional.begin(), positional.end());
  return names;
}

int runOnEveryName(const std::vector<std::string>& names, const NameCommand& command) {
  int status = 0;
  for (const std::string& name : names) {
    const int answer = command(name);
    if (answer != 0) {
      // A later failure overwrites an earlier one: answers 254, 0, 1 give 1.
      status = answer;
    }
  }
  return status;
}
