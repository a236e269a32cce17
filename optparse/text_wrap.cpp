/*
 * splitLines finds where lines end, and wrapText prefixes and terminates the pieces it returns;
 * replaceEvery substitutes a placeholder in the usage and version texts.
 */
#include "optparse/text_wrap.h"

#include <vector>

namespace optparse {
namespace {

bool isSeparator(char c) { return c == ' ' || c == '\n' || c == '\t'; }

// lineStart is where the current line begins and wordStart is where the word being scanned begins.
// A word is tested only when a separator ends it, which is why the final word is never moved.
std::vector<std::string> splitLines(const std::string& text, size_t indent, size_t width) {
  std::vector<std::string> lines;
  size_t lineStart = 0;
  size_t wordStart = 0;
  for (size_t pos = 0; pos < text.size(); ++pos) {
    if (!isSeparator(text[pos])) {
      continue;
    }
    if (text[pos] == '\n') {
      lines.push_back(text.substr(lineStart, pos - lineStart));
      lineStart = pos + 1;
    } else if (indent + (pos - lineStart) > width && wordStart > lineStart) {
      // The current word would end beyond the width: it begins the next line.
      lines.push_back(text.substr(lineStart, wordStart - 1 - lineStart));
      // The separator in front of the moved word is dropped. For "one two three four" at width 7,
      // the blank after "three" is at 13, beyond 7, so "one two" is pushed and the line restarts
      // at 8.
      lineStart = wordStart;
    }
    // Every separator starts a new word, so wordStart > lineStart means the line already holds an
    // earlier word that a break can follow.
    wordStart = pos + 1;
  }
  // The rest is pushed even when empty, so an empty text yields one empty line and a trailing
  // newline yields an extra one.
  lines.push_back(text.substr(lineStart));
  return lines;
}

}  // namespace

std::string wrapText(const std::string& text, size_t indent, size_t width, bool indentFirstLine) {
  const std::string prefix(indent, ' ');
  std::string wrapped;
  bool first = true;
  for (const std::string& line : splitLines(text, indent, width)) {
    // The prefix also goes before empty lines, so such lines come out as blanks only.
    if (!first || indentFirstLine) {
      wrapped += prefix;
    }
    wrapped += line;
    wrapped += '\n';
    first = false;
  }
  return wrapped;
}

std::string replaceEvery(const std::string& text, const std::string& placeholder,
                         const std::string& replacement) {
  // An empty placeholder would be found at pos each time without pos moving, so the loop would
  // never end; the text is returned unchanged instead.
  if (placeholder.empty()) {
    return text;
  }
  std::string result;
  size_t pos = 0;
  for (size_t found; (found = text.find(placeholder, pos)) != std::string::npos;) {
    result.append(text, pos, found - pos);
    result += replacement;
    // Scanning resumes after the match in the source, not in the result, so inserted text is never
    // searched: "%%progprog" becomes "%xprog".
    pos = found + placeholder.size();
  }
  result.append(text, pos, std::string::npos);
  return result;
}

}  // namespace optparse
