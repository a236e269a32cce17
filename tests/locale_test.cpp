// The user's locale: the system's reasons come in the language the
// environment asks for, while the --json reasons stay the same English words
// in every locale.
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include <locale.h>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/waypoint_files.h"

namespace {

struct UserLocale {
  const char* name;    // as LANG names it
  const char* source;  // localedef's input for it
};

constexpr UserLocale kLocales[] = {
    {"C.UTF-8", ""}, {"de_DE.UTF-8", "de_DE"}, {"ru_RU.UTF-8", "ru_RU"}};

// The system's text for error in the named locale, or "" when the locale
// is not installed.
std::string reasonIn(const char* locale, int error) {
  locale_t handle = newlocale(LC_ALL_MASK, locale, static_cast<locale_t>(0));
  if (handle == static_cast<locale_t>(0)) {
    return "";
  }
  const std::string text = strerror_l(error, handle);
  freelocale(handle);
  return text;
}

// The locale as `locale -a` lists it ("de_DE.utf8").
std::string listedName(const UserLocale& wanted) {
  std::string name = wanted.name;
  return name.substr(0, name.find('.')) + ".utf8";
}

// Makes the missing locales with localedef (CI runs as root). This comes
// before the first look at any locale in this process: the C library reads
// the list of installed locales only once.
void installMissingLocales() {
  const std::string locale = findProgram("locale");
  const std::string localedef = findProgram("localedef");
  if (locale.empty() || localedef.empty()) {
    return;
  }
  const std::string installed = "\n" + runProcess(locale, {"-a"}, "", ".").out;
  for (const UserLocale& wanted : kLocales) {
    if (*wanted.source != '\0' &&
        installed.find("\n" + listedName(wanted) + "\n") == std::string::npos) {
      runProcess(localedef, {"-i", wanted.source, "-f", "UTF-8", wanted.name}, "", ".");
    }
  }
}

// nodix with LANG alone naming the locale, as a user's shell sets it.
ProcessResult runNodixIn(const char* locale, const std::vector<std::string>& args,
                         const std::string& workDir) {
  std::vector<std::string> command = {"-u",         "LC_ALL", "-u",  "LC_MESSAGES", "-u",
                                      "LANGUAGE",   "-u",     "LC_CTYPE",
                                      std::string("LANG=") + locale, nodixBinary()};
  command.insert(command.end(), args.begin(), args.end());
  return runProcess("/usr/bin/env", command, "", workDir);
}

class LocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installMissingLocales();
    for (const UserLocale& wanted : kLocales) {
      if (reasonIn(wanted.name, ENOENT).empty()) {
        GTEST_SKIP() << "the locale " << wanted.name << " is not installed, and localedef "
                     << "could not make it before this process first looked";
      }
    }
    // Without the C library's translations every locale speaks English.
    if (reasonIn("de_DE.UTF-8", ENOENT) == reasonIn("C.UTF-8", ENOENT)) {
      GTEST_SKIP() << "the C library's message translations are not installed";
    }
  }

  TempDir dir_;
};

TEST_F(LocaleTest, SystemReasonsFollowTheLocale) {
  std::vector<std::string> seen;
  for (const UserLocale& locale : kLocales) {
    const ProcessResult result = runNodixIn(locale.name, {"-S", "nope.graph"}, dir_.str());
    const std::string reason = reasonIn(locale.name, ENOENT);
    EXPECT_NE(result.out.find("./nope.graph: " + reason + ".\n"), std::string::npos)
        << locale.name << ":\n" << result.out << result.err;
    seen.push_back(reason);
  }
  // Three languages, three texts: no locale forced over the user's.
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[0], seen[2]);
  EXPECT_NE(seen[1], seen[2]);
}

TEST_F(LocaleTest, JsonReasonsAreEnglishInEveryLocale) {
  writeFile(dir_ / "a.pwf", fixture::pwfFileBytes(fixture::detourGraph(false)));
  writeFile(dir_ / "ring.graph", fixture::graphFileBytes(fixture::ring(6), "Joe"));
  std::filesystem::create_directory(dir_ / "ring.pwf");
  writeFile(dir_ / "plain", "not a directory");
  struct Case {
    std::vector<std::string> args;
    std::string line;  // the JSON line with the system's reason
  };
  const Case cases[] = {
      {{"--json", "-C", "ring.graph"},
       "{\"input\":\"ring.graph\",\"output\":\"ring.pwf\",\"outcome\":\"pwf_write_failed\","
       "\"nodesRead\":6,\"nodesSaved\":0,\"linksRemoved\":0,\"nodesDeleted\":0,"
       "\"reason\":\"unable to create ./ring.pwf: Is a directory\"}\n"},
      {{"--json", "-o", "plain/out", "-C", "a.pwf"},
       "{\"input\":\"plain/out\",\"output\":\"\",\"outcome\":\"output_dir_failed\","
       "\"nodesRead\":0,\"nodesSaved\":0,\"linksRemoved\":0,\"nodesDeleted\":0,"
       "\"reason\":\"Not a directory\"}\n"},
  };
  for (const Case& row : cases) {
    for (const UserLocale& locale : kLocales) {
      const ProcessResult result = runNodixIn(locale.name, row.args, dir_.str());
      EXPECT_NE(result.out.find(row.line), std::string::npos)
          << locale.name << " " << row.args.back() << ":\n" << result.out << result.err;
    }
  }
}

}  // namespace
