/*
 * Tests the line breaking of wrapText against small tables and the 24-column help layout, the
 * left-to-right replacement of replaceEvery, and the names programNameFromPath derives from paths
 * with either separator.
 */
#include "optparse/text_wrap.h"

#include <string>

#include <gtest/gtest.h>

#include "optparse/program_name.h"

namespace optparse {
namespace {

// One wrapText call: a label for failures, the text, the indent, the width, whether the first line
// is indented, and the exact expected result.
struct WrapCase {
  const char* name;
  std::string text;
  size_t indent;
  size_t width;
  bool indentFirst;
  std::string expected;
};

TEST(WrapTextTest, BreaksBeforeTheWordThatEndsBeyondTheWidth) {
  // In "one column more breaks" (indent 3, width 9) the blank after "two" sits at 7, and 3 + 7 =
  // 10 is beyond 9, so "one" stands alone. The line then starts at "two", and the blank after
  // "three" gives 3 + 9 = 12, so "two" stands alone too. In "tab breaks" the blank after b is at
  // 3, beyond 2, so the line ends before b and the tab is dropped.
  const WrapCase cases[] = {
      {"fits", "one two", 0, 7, true, "one two\n"},
      {"last word stays", "one two three", 0, 7, true, "one two three\n"},
      {"break", "one two three four", 0, 7, true, "one two\nthree four\n"},
      {"indent counts", "one two three four", 2, 9, false, "one two\n  three four\n"},
      {"indent first line", "one two three four", 2, 9, true, "  one two\n  three four\n"},
      {"one column more breaks", "one two three four", 3, 9, true,
       "   one\n   two\n   three four\n"},
      {"newline", "ab\ncd", 4, 80, false, "ab\n    cd\n"},
      {"newline resets the line", "aaaa\nbb cc dd ee", 0, 5, true, "aaaa\nbb cc\ndd ee\n"},
      {"trailing newline", "ab\n", 4, 80, true, "    ab\n    \n"},
      {"empty text", "", 3, 80, true, "   \n"},
      {"long word alone", "abcdefghij xy z", 0, 5, true, "abcdefghij\nxy z\n"},
      {"long last word", "ab abcdefghij", 0, 5, true, "ab abcdefghij\n"},
      {"tab separates and stays", "a\tb c d", 0, 3, true, "a\tb\nc d\n"},
      {"tab breaks", "a\tb c", 0, 2, true, "a\nb c\n"},
  };
  for (const WrapCase& c : cases) {
    EXPECT_EQ(wrapText(c.text, c.indent, c.width, c.indentFirst), c.expected) << c.name;
  }
}

TEST(WrapTextTest, HelpColumnHoldsAtMost56CharactersExceptTheLastWord) {
  // Words of four letters: the twelfth would end in column 83.
  std::string text;
  for (int i = 0; i < 14; ++i) {
    text += (i ? " " : "") + std::string("w") + static_cast<char>('a' + i) + "xy";
  }
  // Indent 24 and width 80 leave 56 columns for text; eleven four-letter words and ten blanks fill
  // 54 of them.
  const std::string pad(24, ' ');
  EXPECT_EQ(wrapText(text, 24, 80, false),
            "waxy wbxy wcxy wdxy wexy wfxy wgxy whxy wixy wjxy wkxy\n" + pad +
                "wlxy wmxy wnxy\n");

  // 56 characters fit exactly; the 58-character line ends with the last word.
  const std::string exact = std::string(54, 'a') + " b c d";
  // At the blank after b the line is 56 long, and 24 + 56 = 80 is not beyond the width. At the
  // blank after c it is 58, giving 82, so c starts the second line and d joins it as the last
  // word.
  EXPECT_EQ(wrapText(exact, 24, 80, true), pad + std::string(54, 'a') + " b\n" + pad + "c d\n");
}

TEST(ReplaceEveryTest, ScansOnBehindEachInsertedText) {
  EXPECT_EQ(replaceEvery("%prog [options]", "%prog", "nodix"), "nodix [options]");
  EXPECT_EQ(replaceEvery("%prog:%prog", "%prog", "a"), "a:a");
  // Each inserted "x%prog" is skipped, so the result keeps its markers instead of growing further.
  EXPECT_EQ(replaceEvery("%prog %prog", "%prog", "x%prog"), "x%prog x%prog");
  EXPECT_EQ(replaceEvery("%prog", "%prog", ""), "");
  EXPECT_EQ(replaceEvery("no marker", "%prog", "x"), "no marker");
  // The first match starts at the second character, and scanning resumes after it, so the leftover
  // "prog" is kept.
  EXPECT_EQ(replaceEvery("%%progprog", "%prog", "x"), "%xprog");
}

// The rows that mix both separators, end in separators, or consist only of separators cover each
// branch of programNameFromPath. "\\\\/" stays whole because its first character is a backslash.
TEST(ProgramNameTest, TakesTheLastComponentOfEitherSeparator) {
  const std::pair<const char*, const char*> cases[] = {
      {"nodix", "nodix"},
      {"/usr/local/bin/nodix", "nodix"},
      {"C:\\tools\\nodix.exe", "nodix.exe"},
      {"C:\\tools/mixed\\nodix.exe", "nodix.exe"},
      {"./nodix", "nodix"},
      {"/usr/bin/nodix/", "nodix"},
      {"dir\\nodix\\\\", "nodix"},
      {"/", "/"},
      {"///", "/"},
      {"/\\", "/"},
      {"\\", "\\"},
      {"\\\\/", "\\\\/"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(programNameFromPath(c.first), c.second) << c.first;
  }
}

}  // namespace
}  // namespace optparse
