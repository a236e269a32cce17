#include "core/status.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(Status, EnglishDescriptionTakesTheSystemsPartFromTheTable) {
  EXPECT_EQ(Status().describeInEnglish(), "");
  EXPECT_EQ(Status::failure("the file ends inside a node record").describeInEnglish(),
            "the file ends inside a node record");
  // The system's text as captured stays for the console; the English words
  // do not depend on it.
  const Status denied =
      Status::systemFailure("unable to open map.pwf", EACCES, "Zugriff verweigert");
  EXPECT_EQ(denied.describe(), "unable to open map.pwf: Zugriff verweigert");
  EXPECT_EQ(denied.describeInEnglish(), "unable to open map.pwf: Permission denied");
  EXPECT_EQ(Status::systemFailure("", ENOSPC, "x").describeInEnglish(), "No space left on device");
}

}  // namespace
