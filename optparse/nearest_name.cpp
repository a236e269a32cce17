/*
 * Suggests a known option name for an unknown one. editDistance counts insertions, removals,
 * replacements and adjacent swaps with three rolling rows of the dynamic-programming table.
 * nearestName scores every known name with it, or with 1 when the typed text is an abbreviation.
 * It keeps the smallest score and returns nothing on a tie or when even the best is too far.
 */
#include "optparse/nearest_name.h"

#include <algorithm>

namespace optparse {

size_t editDistance(const std::string& from, const std::string& to) {
  // Three rows of the usual table suffice: a swap looks two rows back.
  const size_t columns = to.size() + 1;
  std::vector<size_t> twoBack(columns, 0);
  std::vector<size_t> previous(columns);
  std::vector<size_t> current(columns);
  for (size_t j = 0; j < columns; ++j) {
    previous[j] = j;
  }
  for (size_t i = 1; i <= from.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j < columns; ++j) {
      const size_t replace = previous[j - 1] + (from[i - 1] == to[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
      // A swap uses the row from two steps back. For "ab" to "ba" at i=2, j=2, from[1]=='b'==to[0]
      // and from[0]=='a'==to[1], so the cell gets twoBack[0]+1 = 1.
      const bool swapped = i >= 2 && j >= 2 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1];
      if (swapped) {
        current[j] = std::min(current[j], twoBack[j - 2] + 1);
      }
    }
    // Rotates the rows. The old current buffer becomes the next current and is fully rewritten,
    // and previous ends up holding the last row computed.
    twoBack.swap(previous);
    previous.swap(current);
  }
  return previous[to.size()];
}

namespace {

size_t distanceToKnown(const std::string& typed, const std::string& known) {
  // Requiring at least two letters and a strictly shorter text keeps single letters and exact
  // names out. "save" is an abbreviation of both "save-json" and "save-svg" at distance 1, so it
  // ties.
  const bool abbreviation = typed.size() >= 2 && typed.size() < known.size() &&
                            known.compare(0, typed.size(), typed) == 0;
  return abbreviation ? 1 : editDistance(typed, known);
}

}  // namespace

std::string nearestName(const std::string& typed, const std::vector<std::string>& known) {
  // One edit per three letters, at least one. "cnovret" (7 letters) allows 2 edits, while "vrfy"
  // (4 letters) allows only 1.
  const size_t allowed = std::max<size_t>(1, typed.size() / 3);
  std::string best;
  size_t bestDistance = allowed + 1;
  bool tie = false;
  for (const std::string& name : known) {
    const size_t distance = distanceToKnown(typed, name);
    if (distance < bestDistance) {
      best = name;
      bestDistance = distance;
      tie = false;
    } else if (distance == bestDistance && name != best) {
      tie = true;
    }
  }
  return tie || bestDistance > allowed ? std::string() : best;
}

}  // namespace optparse
