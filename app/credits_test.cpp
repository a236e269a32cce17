/*
 * Tests for author aliasing, core membership, graph display names and the Markdown credits text.
 * The author cases reach canonicalAuthor and isCoreAuthor directly and also through
 * CreditsList::credit, which trims, blanks control bytes, aliases and then files the graph under
 * core or general. formatCredits is checked against whole expected texts. Every test builds its
 * own CreditsList, and the function-local static table is the only state they share.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/credits_aliases.h"
#include "app/credits_list.h"

namespace {

// "Альфа" and "Б" as UTF-8 bytes.
const char* const kCyrillicAlpha = "\xD0\x90\xD0\xBB\xD1\x8C\xD1\x84\xD0\xB0";
const char* const kCyrillicB = "\xD0\x91";

// Built once and returned by reference. The first list holds alias rules (spelling, canonical) and
// the second the core names.
const AuthorTable& testTable() {
  static const AuthorTable table{
      {{kCyrillicAlpha, "Alpha"}, {"old_beta", "Beta"}},
      {"Alpha", "Beta", "[Team]", "Gamma"},
  };
  return table;
}

TEST(CreditsAliases, AtMostOneRuleAppliesAndTheFirstRuleWins) {
  // The second rule's spelling is the first rule's target: no chaining.
  const AuthorTable chain{{{"old", "Alpha"}, {"Alpha", "Beta"}}, {}};
  // "old" stops at "Alpha" even though "Alpha" has a rule of its own; only "Alpha" itself is
  // rewritten to "Beta".
  EXPECT_EQ(canonicalAuthor("old", chain), "Alpha");
  EXPECT_EQ(canonicalAuthor("Alpha", chain), "Beta");

  const AuthorTable twice{{{"dup", "First"}, {"dup", "Second"}}, {}};
  // Two rules for one spelling: the earlier one wins.
  EXPECT_EQ(canonicalAuthor("dup", twice), "First");
}

TEST(CreditsAliases, MatchesExactBytesOnly) {
  struct Case {
    std::string author;
    std::string expected;
  };
  // canonicalAuthor compares whole byte strings. Trimming belongs to credit, so here a trailing
  // blank or a byte prefix of a spelling matches nothing and comes back unchanged.
  const std::vector<Case> cases = {
      {kCyrillicAlpha, "Alpha"},
      {"old_beta", "Beta"},
      {"Old_beta", "Old_beta"},                              // letter case matters
      {"old_beta ", "old_beta "},                            // no trimming here
      {std::string(kCyrillicAlpha, 8), std::string(kCyrillicAlpha, 8)},  // a prefix
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(canonicalAuthor(c.author, testTable()), c.expected) << c.author;
  }
}

TEST(CreditsAliases, CoreMembershipIsExact) {
  EXPECT_TRUE(isCoreAuthor("[Team]", testTable()));
  EXPECT_TRUE(isCoreAuthor("Gamma", testTable()));
  EXPECT_FALSE(isCoreAuthor("gamma", testTable()));
  EXPECT_FALSE(isCoreAuthor("Team", testTable()));
  EXPECT_FALSE(isCoreAuthor("", testTable()));
  // An empty table has no core names at all.
  EXPECT_FALSE(isCoreAuthor("Gamma", AuthorTable{}));
}

// Only the table's shape is fixed: two aliases and four core names. Each alias target must be core
// and no alias spelling may be.
TEST(CreditsAliases, ShippedTableHasTheDocumentedShape) {
  const AuthorTable& table = creditsAuthorTable();
  ASSERT_EQ(table.aliases.size(), 2u);
  ASSERT_EQ(table.core.size(), 4u);
  for (const AuthorAlias& alias : table.aliases) {
    EXPECT_TRUE(isCoreAuthor(alias.canonical, table)) << alias.canonical;
    EXPECT_FALSE(isCoreAuthor(alias.spelling, table)) << alias.spelling;
  }
  // The first spelling is Cyrillic: two-byte UTF-8 sequences led by 0xD0/0xD1.
  const std::string_view cyrillic = table.aliases[0].spelling;
  ASSERT_FALSE(cyrillic.empty());
  // With an even length, every even index starts a two-byte sequence, and the loop checks only
  // those lead bytes.
  ASSERT_EQ(cyrillic.size() % 2, 0u);
  for (size_t i = 0; i < cyrillic.size(); i += 2) {
    EXPECT_TRUE(cyrillic[i] == '\xD0' || cyrillic[i] == '\xD1') << i;
  }
  int bracketed = 0;
  for (std::string_view core : table.core) {
    // The bool adds one for each core name wrapped in brackets with at least one byte inside.
    bracketed += core.size() > 2 && core.front() == '[' && core.back() == ']';
  }
  EXPECT_EQ(bracketed, 1);

  // A trimmed Cyrillic spelling lands in the core collection.
  CreditsList credits;
  // credit trims the blank and "\r\n" before aliasing, so the spelling matches and its core target
  // becomes the only key.
  credits.credit(" " + std::string(cyrillic) + "\r\n", "map", table);
  ASSERT_EQ(credits.core.size(), 1u);
  EXPECT_EQ(credits.core.begin()->first, table.aliases[0].canonical);
  EXPECT_TRUE(credits.general.empty());
}

TEST(CreditsNames, DropsTheGraphEndingOnly) {
  struct Case {
    const char* file;
    const char* shown;
  };
  // Only an exact lower-case ".graph" with at least one byte before it is cut: "x..graph" (8
  // bytes) loses its last 6 and shows as "x.".
  const Case cases[] = {
      {"map1.graph", "map1"},
      {"lake_alpha.graph", "lake_alpha"},  // letters of the ending stay
      {"big.graph", "big"},
      {"my map.graph", "my map"},
      {"de_dust.graph", "de_dust"},
      {"a.graph", "a"},
      {"graph.graph", "graph"},
      {"x..graph", "x."},
      {".graph", ".graph"},              // nothing would remain: shown whole
      {"mapgraph", "mapgraph"},
      {"graph", "graph"},
      {"paragraph", "paragraph"},
      {"graph-notes.txt", "graph-notes.txt"},
      {"map.graph.bak", "map.graph.bak"},
      {"Map.GRAPH", "Map.GRAPH"},       // upper case is not in the set
      {"x", "x"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(graphDisplayName(c.file), c.shown) << c.file;
  }
}

TEST(CreditsNames, AuthorIsCreditedTrimmedOfBlanksAndLineEnds) {
  struct Case {
    std::string author;  // as the graph loader gives it
    std::string credited;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {" \t\r\n ", ""},
      {"  Mapper1\t\r\n", "Mapper1"},
      {"Jo  Doe ", "Jo  Doe"},
      // Inside the text, line breaks, tabs and other control bytes become
      // blanks: no forged heading, no terminal commands in the file.
      {"x\n## Fake (contributed 9)", "x ## Fake (contributed 9)"},
      {" a\tb\rc\x1b[31md\x7f\x01 ", "a b c [31md  "},
  };
  const AuthorTable noAliases;
  // Blanking follows trimming: in the last case the outer blanks are trimmed, and then DEL and
  // 0x01 turn into the two trailing blanks that remain.
  for (const Case& c : cases) {
    CreditsList credits;
    credits.credit(c.author, "map", noAliases);
    ASSERT_EQ(credits.general.size(), 1u) << c.author;
    EXPECT_EQ(credits.general.begin()->first, c.credited) << c.author;
  }
}

TEST(CreditsText, EmptyListIsTheTitleOnly) {
  EXPECT_EQ(formatCredits(CreditsList{}), "# Credits for the waypoints\n");
}

TEST(CreditsText, CoreFirstThenGeneralInByteOrderWithGraphsInFoundOrder) {
  CreditsList credits;
  // Byte order puts the core names "Alpha" (0x41), "Beta" and "[Team]" (0x5B) first. In general,
  // the empty author from "" and "\t" comes first and is shown as "Unknown" with m5, b1. That
  // section stays separate from the literal author "Unknown". Lower-case keys follow upper case,
  // and the Cyrillic bytes (0xD0 and up) come last.
  const std::pair<std::string, std::string> found[] = {
      {"mapper2", "m3"},
      {"", "m5"},
      {"  Mapper1 \r\n", "m2"},
      {"Unknown", "u1"},
      {std::string(" ") + kCyrillicAlpha + "\n", "c1"},
      {"Mapper1", "m1"},
      {"gamma", "g1"},
      {"\t", "b1"},
      {"old_beta", "ob"},
      {"[Team]", "t1"},
      {"Map", "p1"},
      {kCyrillicB, "x1"},
  };
  for (const auto& [author, graph] : found) {
    credits.credit(author, graph, testTable());
  }
  const std::string expected = std::string() +
      "# Credits for the waypoints\n"
      "## Alpha (contributed 1)\nc1\n"
      "## Beta (contributed 1)\nob\n"
      "## [Team] (contributed 1)\nt1\n"
      "## Unknown (contributed 2)\nm5, b1\n"
      "## Map (contributed 1)\np1\n"
      "## Mapper1 (contributed 2)\nm2, m1\n"
      "## Unknown (contributed 1)\nu1\n"
      "## gamma (contributed 1)\ng1\n"
      "## mapper2 (contributed 1)\nm3\n"
      "## " + kCyrillicB + " (contributed 1)\nx1\n";
  EXPECT_EQ(formatCredits(credits), expected);
}

TEST(CreditsText, LongListsAreNotCut) {
  CreditsList credits;
  std::string names;
  // Each graph is credited to the same author, and the expected list is joined the same way, so
  // the heading must say 300 and no name may be dropped.
  for (int i = 0; i < 300; ++i) {
    const std::string graph = "map_number_" + std::to_string(i);
    credits.credit("Mapper", graph, AuthorTable{});
    names += (i ? ", " : "") + graph;
  }
  EXPECT_EQ(formatCredits(credits),
            "# Credits for the waypoints\n## Mapper (contributed 300)\n" + names + "\n");
}

}  // namespace
