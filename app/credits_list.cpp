#include "app/credits_list.h"

#include "core/strings.h"

namespace {

constexpr std::string_view kGraphEnding = ".graph";
constexpr const char* kUnknownAuthor = "Unknown";

// Line breaks, tabs, ESC and the other control bytes become blanks: a text
// taken from a graph file must not start a line (a forged heading) or carry
// terminal commands into the Markdown file.
std::string blankControlBytes(std::string_view text) {
  std::string result(text);
  for (char& byte : result) {
    const unsigned char code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code == 0x7F) {
      byte = ' ';
    }
  }
  return result;
}

void appendSections(std::string& text, const AuthorGraphs& authors, bool nameUnknown) {
  for (const auto& [author, graphs] : authors) {
    text += "## ";
    text += (nameUnknown && author.empty()) ? kUnknownAuthor : author;
    text += " (contributed ";
    text += std::to_string(graphs.size());
    text += ")\n";
    for (size_t i = 0; i < graphs.size(); ++i) {
      if (i > 0) {
        text += ", ";
      }
      text += graphs[i];
    }
    text += "\n";
  }
}

}  // namespace

void CreditsList::credit(std::string_view author, const std::string& graphName,
                         const AuthorTable& table) {
  std::string canonical = canonicalAuthor(blankControlBytes(trim(author)), table);
  AuthorGraphs& collection = isCoreAuthor(canonical, table) ? core : general;
  collection[canonical].push_back(blankControlBytes(graphName));
}

std::string graphDisplayName(std::string_view fileName) {
  // A name that is the ending alone would be listed as nothing.
  if (fileName.size() <= kGraphEnding.size() ||
      fileName.substr(fileName.size() - kGraphEnding.size()) != kGraphEnding) {
    return std::string(fileName);
  }
  return std::string(fileName.substr(0, fileName.size() - kGraphEnding.size()));
}

std::string formatCredits(const CreditsList& credits) {
  std::string text = "# Credits for the waypoints\n";
  appendSections(text, credits.core, false);
  appendSections(text, credits.general, true);
  return text;
}
