#include "app/credits_aliases.h"

#include <algorithm>

const AuthorTable& creditsAuthorTable() {
  // Placeholder spellings; the real contributors' names are configuration.
  // The first rule's spelling is Cyrillic and matches its UTF-8 bytes exactly.
  static const AuthorTable table{
      {
          {"\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD1\x84",  // Картограф
           "Cartographer"},
          {"pathmaker_old", "Pathmaker"},
      },
      {"Cartographer", "Pathmaker", "[Surveyors]", "Wayfinder"},
  };
  return table;
}

std::string canonicalAuthor(std::string_view author, const AuthorTable& table) {
  for (const AuthorAlias& alias : table.aliases) {
    if (author == alias.spelling) {
      return std::string(alias.canonical);
    }
  }
  return std::string(author);
}

bool isCoreAuthor(std::string_view author, const AuthorTable& table) {
  return std::find(table.core.begin(), table.core.end(), author) != table.core.end();
}
