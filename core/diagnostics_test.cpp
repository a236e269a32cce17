/*
 * Tests that DiagnosticList records level and formatted text in arrival order, that messages are
 * cut at 767 characters, and that a sink's wants filter stops messages before they are written.
 */
#include "core/diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DiagnosticList, KeepsLevelsAndFormattedMessagesInOrder) {
  DiagnosticList list;
  list.message(kLevelError, "Waypoint %d - Pathindex %d out of Range!", 2, 40);
  list.message(kLevelInfo, "Clearing...");
  ASSERT_EQ(list.entries().size(), 2u);
  EXPECT_EQ(list.entries()[0].level, "ERROR");
  EXPECT_EQ(list.entries()[1].level, "INFO");
  EXPECT_EQ(list.messages(),
            (std::vector<std::string>{"Waypoint 2 - Pathindex 40 out of Range!", "Clearing..."}));
}

TEST(DiagnosticList, MessagesAreCutAt767CharactersLikeEveryLogLine) {
  DiagnosticList list;
  const std::string exact(767, 'x');
  list.message(kLevelInfo, "%s", exact.c_str());
  // The format yields 768 characters; the buffer holds 767 plus the terminator, so the "!" is
  // dropped and both entries equal exact.
  list.message(kLevelInfo, "%s!", exact.c_str());
  EXPECT_EQ(list.messages(), (std::vector<std::string>{exact, exact}));
}

// A sink that takes errors only: the others are neither formatted nor written.
TEST(DiagnosticSink, MessageAtALevelTheSinkDoesNotWantIsNotWritten) {
  class ErrorsOnly : public DiagnosticList {
   public:
    bool wants(const char* level) const override { return std::string(level) == kLevelError; }
  };
  ErrorsOnly sink;
  sink.message(kLevelInfo, "Clearing...");
  sink.message(kLevelError, "Waypoint %d isn't connected with any other Waypoint!", 4);
  // WARNING is not ERROR, so wants refuses it as well as INFO.
  sink.message(kLevelWarning, "not written");
  EXPECT_EQ(sink.messages(),
            std::vector<std::string>{"Waypoint 4 isn't connected with any other Waypoint!"});
}

}  // namespace
