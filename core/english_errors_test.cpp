#include "core/english_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

TEST(EnglishErrors, KnownValuesHaveTheCLibrarysEnglishWords) {
  EXPECT_EQ(englishErrorText(ENOENT), "No such file or directory");
  EXPECT_EQ(englishErrorText(EACCES), "Permission denied");
  EXPECT_EQ(englishErrorText(ENOSPC), "No space left on device");
  EXPECT_EQ(englishErrorText(0), "system error 0");
  EXPECT_EQ(englishErrorText(-7), "system error -7");
}

TEST(EnglishErrors, TheSystemsTextIsReplacedWhereverItStands) {
  // The process runs in the "C" locale here, so the system's words are the
  // English ones; what matters is which parts are found and kept.
  const std::string full = std::strerror(ENOSPC);
  EXPECT_EQ(englishSystemText(full), "No space left on device");
  EXPECT_EQ(withEnglishSystemText("a.graph: " + full + ".", full),
            "a.graph: No space left on device.");
  // A reason of the program's own and an empty system text change nothing.
  EXPECT_EQ(englishSystemText("it is a FIFO or a socket"), "it is a FIFO or a socket");
  EXPECT_EQ(withEnglishSystemText("unable to load", ""), "unable to load");
}

}  // namespace
