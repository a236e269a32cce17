/*
 * Decides whether a conversion may overwrite an existing file, asking at the terminal only when
 * needed.
 */
#include "app/overwrite_question.h"

#include <iostream>

#include "core/local_path.h"
#include "core/platform.h"

bool userAgreesToOverwrite(const std::string& name, std::FILE* to) {
  std::fprintf(to, "File %s exists, overwrite ? (Y/n): \n", name.c_str());
  std::fflush(to);
  std::string answer;
  if (!std::getline(std::cin, answer)) {
    answer.clear();
  }
  // "N" agrees, since only a lower-case first letter is tested.
  return answer.empty() || answer[0] != 'n';
}

bool conversionMayReplace(const std::string& path, bool force, std::FILE* askOn) {
  if (force || !pathTaken(path) || !platform::standardInputIsTerminal()) {
    return true;
  }
  return userAgreesToOverwrite(path, askOn);
}
