/*
 * Checks the pool's cut at 767 characters, its printf formatting, the reuse of a buffer after 32
 * calls and the null and length cases of copyTemp and fitsFormatPool.
 */
#include "core/format_pool.h"

#include <gtest/gtest.h>

#include <string>

TEST(FormatPool, KeepsTextsOf767CharactersWholeAndCutsLongerOnes) {
  std::string exact(767, 'x');
  EXPECT_EQ(formatTemp("%s", exact.c_str()), exact);

  std::string longer(768, 'y');
  EXPECT_EQ(formatTemp("%s", longer.c_str()), std::string(767, 'y'));

  std::string huge(2000, 'z');
  EXPECT_EQ(copyTemp(huge.c_str()), std::string(767, 'z'));
}

TEST(FormatPool, FormatsLikePrintf) {
  EXPECT_STREQ(formatTemp("%s/%s", "graph", "map1.graph"), "graph/map1.graph");
  EXPECT_STREQ(formatTemp("(%d/%.2fMB)", 1000, 0.2136f), "(1000/0.21MB)");
}

TEST(FormatPool, TextSurvives31FurtherBuffersAndIsReusedByThe32nd) {
  const char* kept = formatTemp("keep me");
  for (int i = 0; i < 31; ++i) {
    formatTemp("other %d", i);
  }
  EXPECT_STREQ(kept, "keep me");
  // This is the 32nd call after kept was formatted, so the ring hands back the very buffer kept
  // points into.
  const char* reused = formatTemp("overwritten");
  EXPECT_EQ(reused, kept);
  EXPECT_STREQ(kept, "overwritten");
}

TEST(FormatPool, CopyOfNullIsEmpty) { EXPECT_STREQ(copyTemp(nullptr), ""); }

TEST(FormatPool, FitsTellsWhetherAPathCanBeFormattedWhole) {
  EXPECT_TRUE(fitsFormatPool(std::string(767, 'p').c_str()));
  // strnlen counts up to 768 here, one past kMaxText, so the too-long text is seen as such.
  EXPECT_FALSE(fitsFormatPool(std::string(768, 'p').c_str()));
  EXPECT_FALSE(fitsFormatPool(nullptr));
}
