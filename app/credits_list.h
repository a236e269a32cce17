// The credits of a set of graphs: which author contributed which graphs, and
// the Markdown text listing them.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/credits_aliases.h"

// The credits file, written in the directory the program was started in.
constexpr const char* kCreditsFileName = "CREDITS.md";

// Author text -> graph names in the order the graphs were found. std::string
// compares as unsigned bytes, so the map keeps the authors in byte order and
// the empty author first.
using AuthorGraphs = std::map<std::string, std::vector<std::string>>;

struct CreditsList {
  AuthorGraphs core;     // the core contributors
  AuthorGraphs general;  // everyone else, the empty (unknown) author included

  // Credits one graph to its author after trimming (blanks, tabs, line ends),
  // turning every control byte left in the author, and in the graph name,
  // into a blank, and aliasing it.
  void credit(std::string_view author, const std::string& graphName, const AuthorTable& table);
};

// The name a graph is listed under: the file name without the ending
// ".graph" (exactly that, in lower case); any other name, and ".graph"
// itself, stays whole.
std::string graphDisplayName(std::string_view fileName);

// The complete Markdown text: title line, core sections, general sections.
std::string formatCredits(const CreditsList& credits);
