/*
 * Tests the Status contract. Success carries nothing. The program's words and the system's text
 * stay separate and are joined only by describe. The system's text is taken when the failure is
 * built, not when it is read. The English description comes from the error number, whatever text
 * was captured.
 */
#include "core/status.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "core/platform.h"

namespace {

TEST(Status, SuccessCarriesNothing) {
  // A default-built Status is success, with empty words, error 0 and an empty description.
  const Status status;
  EXPECT_TRUE(status.ok());
  EXPECT_EQ(status.what(), "");
  EXPECT_EQ(status.systemError(), 0);
  EXPECT_EQ(status.describe(), "");
}

TEST(Status, FailureKeepsItsOwnWordsAndTheSystemsTextApart) {
  const Status own = Status::failure("the file ends inside a node record");
  EXPECT_FALSE(own.ok());
  // A plain failure has no system part, so describe gives only the program's words.
  EXPECT_EQ(own.systemError(), 0);
  EXPECT_EQ(own.describe(), "the file ends inside a node record");

  const Status refused = Status::systemFailure("unable to create out/a.graph", EACCES);
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.what(), "unable to create out/a.graph");
  EXPECT_EQ(refused.systemError(), EACCES);
  EXPECT_EQ(refused.systemText(), platform::describeError(EACCES));
  EXPECT_EQ(refused.describe(), "unable to create out/a.graph: " + platform::describeError(EACCES));
}

TEST(Status, TheSystemsTextIsTakenWhenTheFailureHappens) {
  // errno is set before the failure is built and changed afterwards. The stored text must still
  // match the first error.
  errno = EACCES;
  const Status status = Status::systemFailure("unable to open a.pwf", errno);
  errno = ENOENT;
  EXPECT_EQ(status.systemText(), platform::describeError(EACCES));
}

TEST(Status, EnglishDescriptionTakesTheSystemsPartFromTheTable) {
  // Success has no words, so its English description is empty too.
  EXPECT_EQ(Status().describeInEnglish(), "");
  EXPECT_EQ(Status::failure("the file ends inside a node record").describeInEnglish(),
            "the file ends inside a node record");
  // The system's text as captured stays for the console; the English words
  // do not depend on it.
  const Status denied =
      Status::systemFailure("unable to open map.pwf", EACCES, "Zugriff verweigert");
  EXPECT_EQ(denied.describe(), "unable to open map.pwf: Zugriff verweigert");
  EXPECT_EQ(denied.describeInEnglish(), "unable to open map.pwf: Permission denied");
  // With empty words, the English description is the table text alone, with no ": " in front.
  EXPECT_EQ(Status::systemFailure("", ENOSPC, "x").describeInEnglish(), "No space left on device");
}

}  // namespace
