#include "core/owned_temporaries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/process_identity.h"
#include "tests/support/temp_dir.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string nameFor(const std::string& tag, const std::string& pid, const std::string& start,
                    const std::string& random = "abc123") {
  return ".nodix-" + tag + "-" + pid + "-" + start + "-" + random + ".part";
}

TEST(OwnedTemporaries, NameSaysWhoseItIsAndOnlyThatFormCounts) {
  const ProcessIdentity self = currentProcess();
  const std::string name = ownedTemporaryName();
  const std::optional<ProcessIdentity> owner = temporaryOwner(name);
  ASSERT_TRUE(owner.has_value()) << name;
  EXPECT_EQ(owner->id, self.id);
  EXPECT_EQ(owner->start, self.start);
  EXPECT_NE(ownedTemporaryName(), name);

  const std::string tag = processSpaceTag();
  ASSERT_EQ(tag.size(), 8u);
  const std::optional<ProcessIdentity> parsed = temporaryOwner(nameFor(tag, "4242", "1f"));
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->id, 4242u);
  EXPECT_EQ(parsed->start, 0x1fu);
  const std::string otherTag = tag == "00000000" ? "00000001" : "00000000";
  for (const std::string& foreign : {
           std::string(".nodix-abcdefghijkl.part"),  // an older version's name
           nameFor(otherTag, "4242", "1f"),           // another machine or PID namespace
           nameFor(tag, "", "1f"), nameFor(tag, "42x", "1f"), nameFor(tag, "4242", ""),
           nameFor(tag, "4242", "1F"), nameFor(tag, "4242", "1f", "abc12"),
           nameFor(tag, "4242", "1f", "abc1234"),
           nameFor(tag, "99999999999999999999999", "1f"),
           nameFor(tag, "4242", "1f").substr(1), nameFor(tag, "4242", "1f") + ".bak",
       }) {
    SCOPED_TRACE(foreign);
    EXPECT_FALSE(temporaryOwner(foreign).has_value());
  }
}

#ifndef _WIN32
// A process that has ended and been reaped, with the start it had.
ProcessIdentity endedProcess() {
  int channel[2];
  EXPECT_EQ(pipe(channel), 0);
  const pid_t child = fork();
  if (child == 0) {
    const ProcessIdentity identity = currentProcess();
    (void)!write(channel[1], &identity.start, sizeof(identity.start));
    _exit(0);
  }
  ProcessIdentity ended;
  ended.id = static_cast<uint64_t>(child);
  EXPECT_EQ(read(channel[0], &ended.start, sizeof(ended.start)),
            static_cast<ssize_t>(sizeof(ended.start)));
  close(channel[0]);
  close(channel[1]);
  waitpid(child, nullptr, 0);
  return ended;
}

std::string hex(uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof(text), "%llx", static_cast<unsigned long long>(value));
  return text;
}

TEST(OwnedTemporaries, OnlyTheFilesOfGoneProcessesAreRemoved) {
  const TempDir temp;
  const fs::path dir = temp.path();
  const std::string tag = processSpaceTag();
  const ProcessIdentity self = currentProcess();
  const ProcessIdentity ended = endedProcess();
  const std::string parentPid = std::to_string(getppid());
  struct Case {
    std::string name;
    bool removed;
  } cases[] = {
      {nameFor(tag, std::to_string(ended.id), hex(ended.start)), true},
      // This very process, under its own start and under another one (its
      // id reused by a later process).
      {ownedTemporaryName(), false},
      {nameFor(tag, std::to_string(self.id), hex(self.start + 1)), self.start != 0},
      // A live process whose start is not known: only its id counts.
      {nameFor(tag, parentPid, "0"), false},
      // The first process runs for ever, whoever may signal it.
      {nameFor(tag, "1", "0"), false},
      {".nodix-abcdefghijkl.part", false},
      {nameFor(tag == "00000000" ? "00000001" : "00000000", std::to_string(ended.id), "0"),
       false},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / c.name) << "partial";
  }
  // A link is never followed nor removed, whatever its name says.
  const std::string link = nameFor(tag, std::to_string(ended.id), hex(ended.start), "link00");
  fs::create_symlink(dir / cases[1].name, dir / link);

  removeStaleTemporaries(dir.string());
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
  }
  EXPECT_TRUE(fs::is_symlink(dir / link));

  // One look per directory and run: a later leftover waits for the next run.
  const std::string later = nameFor(tag, std::to_string(ended.id), hex(ended.start), "later0");
  std::ofstream(dir / later) << "partial";
  removeStaleTemporaries(dir.string());
  EXPECT_TRUE(fs::exists(dir / later));
}
#endif

}  // namespace
