// Who is who in the credits: alternative spellings of some authors folded
// into one canonical spelling, and the core contributors listed first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One exact spelling and the canonical spelling it is credited under.
struct AuthorAlias {
  std::string_view spelling;
  std::string_view canonical;
};

struct AuthorTable {
  // Tested in order; the first rule that matches is the only one applied.
  std::vector<AuthorAlias> aliases;
  // Canonical spellings of the core contributors; order plays no part.
  std::vector<std::string_view> core;
};

// The table the program ships with.
const AuthorTable& creditsAuthorTable();

// The author's canonical spelling: exact byte comparison, at most one rule.
std::string canonicalAuthor(std::string_view author, const AuthorTable& table);

// Whether the (already canonical) author is one of the core contributors.
bool isCoreAuthor(std::string_view author, const AuthorTable& table);
