// The manual page and the bash completion against the real program: every
// option string that "nodix --help" prints has an entry in the manual page's
// OPTIONS section and is offered by the completion, and the completion offers
// the right file names for each option. The completion runs in a real bash
// with the bash-completion library; without that library those tests skip
// (CI installs it).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kSourceDir = NODIX_SOURCE_DIR;
const std::string kManPage = kSourceDir + "/man/nodix.1";
const std::string kCompletion = kSourceDir + "/completion/nodix.bash";
const std::string kCompletionLibrary = "/usr/share/bash-completion/bash_completion";

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) result.push_back(line);
  return result;
}

// Option strings such as "-C" and "--convert" in a piece of text; metavars
// and "=" are not part of them.
std::vector<std::string> optionStrings(const std::string& text) {
  static const std::regex kOption("(^|[^-A-Za-z0-9])(--?[A-Za-z][A-Za-z0-9-]*)");
  std::vector<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), kOption), end; it != end; ++it) {
    found.push_back((*it)[2]);
  }
  return found;
}

// The option strings of the help text: its option lines start with two blanks
// and a dash, and the names end where two blanks lead to the description.
std::set<std::string> helpOptions() {
  ProcessResult help = runNodix({"--help"}, ".");
  EXPECT_EQ(help.exitCode, 0);
  std::set<std::string> options;
  for (const std::string& line : lines(help.out)) {
    if (line.rfind("  -", 0) != 0) continue;
    const std::string names = line.substr(2, line.find("  ", 2) - 2);
    for (const std::string& option : optionStrings(names)) options.insert(option);
  }
  return options;
}

// The roff source without hyphen escapes and font changes, so that
// ".BI \-C " OBJECT" "\fR,\fP \-\-convert=" reads "-C OBJECT, --convert=".
std::string plainRoff(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  return std::regex_replace(text, std::regex("\""), " ");
}

// The option strings named by the item headings (the line after each .TP)
// of the manual page's OPTIONS section.
std::set<std::string> manPageOptionHeadings() {
  const std::vector<std::string> page = lines(readFile(kManPage));
  std::set<std::string> options;
  bool inOptions = false;
  for (size_t i = 0; i < page.size(); ++i) {
    if (page[i].rfind(".SH ", 0) == 0) inOptions = page[i] == ".SH OPTIONS";
    if (!inOptions || page[i] != ".TP" || i + 1 == page.size()) continue;
    for (const std::string& option : optionStrings(plainRoff(page[i + 1]))) {
      options.insert(option);
    }
  }
  return options;
}

// Completes `line` (the cursor at its end) in workDir as bash would on TAB:
// the words are split at blanks and at "=", which is in COMP_WORDBREAKS.
// Returns the offered words, sorted.
std::vector<std::string> complete(const std::string& line, const std::string& workDir) {
  static const char* const kDriver = R"(
source "$1" && source "$2" || exit 1
COMP_LINE=$3
COMP_POINT=${#COMP_LINE}
COMP_WORDS=()
for word in $COMP_LINE; do
  while [[ $word == *=* ]]; do
    [[ -n ${word%%=*} ]] && COMP_WORDS+=("${word%%=*}")
    COMP_WORDS+=("=")
    word=${word#*=}
  done
  [[ -n $word ]] && COMP_WORDS+=("$word")
done
[[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
_nodix nodix "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}"
)";
  ProcessResult result = runProcess(
      "/bin/bash", {"-c", kDriver, "complete", kCompletionLibrary, kCompletion, line}, "", workDir);
  EXPECT_EQ(result.exitCode, 0) << line << "\n" << result.err;
  std::vector<std::string> offered;
  for (const std::string& word : lines(result.out)) {
    if (!word.empty()) offered.push_back(word);
  }
  std::sort(offered.begin(), offered.end());
  return offered;
}

class CompletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access(kCompletionLibrary.c_str(), R_OK) != 0) {
      GTEST_SKIP() << "the bash-completion package is not installed";
    }
  }
};

}  // namespace

TEST(OptionDocsTest, ManPageHasAnEntryForEveryOptionOfTheHelp) {
  const std::set<std::string> help = helpOptions();
  ASSERT_TRUE(help.count("-C") && help.count("--convert") && help.count("--version"))
      << "the help text was not read";
  const std::set<std::string> documented = manPageOptionHeadings();
  for (const std::string& option : help) {
    EXPECT_TRUE(documented.count(option)) << option << " has no entry under OPTIONS in nodix.1";
  }
}

TEST_F(CompletionTest, OffersEveryOptionOfTheHelp) {
  TempDir dir;
  std::set<std::string> offered;
  for (std::string word : complete("nodix -", dir.str())) {
    if (!word.empty() && word.back() == '=') word.pop_back();
    offered.insert(word);
  }
  for (const std::string& option : helpOptions()) {
    EXPECT_TRUE(offered.count(option)) << option << " is not offered by the completion";
  }
}

TEST_F(CompletionTest, OffersTheFileNamesEachOptionTakes) {
  TempDir dir;
  writeFile(dir / "map.graph", "");
  writeFile(dir / "map.pwf", "");
  writeFile(dir / "notes.txt", "");
  std::filesystem::create_directory(dir / "maps");
  using Names = std::vector<std::string>;
  const Names graphs = {"map.graph", "maps"};
  const Names convertible = {"map.graph", "map.pwf", "maps"};
  const Names directories = {"maps"};
  struct Case {
    const char* line;
    Names expected;
  } cases[] = {
      {"nodix -V ", graphs},
      {"nodix --verify=", graphs},
      {"nodix -I ", graphs},
      {"nodix -U ", graphs},
      {"nodix --svg=", graphs},
      {"nodix -H ", graphs},
      {"nodix -C ", convertible},
      {"nodix --convert=m", convertible},
      {"nodix -L ", directories},
      {"nodix -o ", directories},
      {"nodix --output-dir=", directories},
      {"nodix -D ", {}},
      {"nodix -j ", {}},
      {"nodix --download-host=", {}},
      // Names after a command's first one belong to that command; a name
      // without a command is converted.
      {"nodix -V map.graph ", graphs},
      {"nodix --verify=map.graph ", graphs},
      {"nodix -D a.graph ", {}},
      {"nodix ", convertible},
      {"nodix -o maps -j 2 ", convertible},
      // Of several commands the one that nodix runs takes the names.
      {"nodix -C maps -V map.graph ", graphs},
      {"nodix -- ", convertible},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(complete(c.line, dir.str()), c.expected) << '"' << c.line << '"';
  }
}
