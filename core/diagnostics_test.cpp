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
  list.message(kLevelInfo, "%s!", exact.c_str());
  EXPECT_EQ(list.messages(), (std::vector<std::string>{exact, exact}));
}

}  // namespace
