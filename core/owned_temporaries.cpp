#include "core/owned_temporaries.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <system_error>
#include <vector>

#include "core/local_path.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = ".nodix-";
constexpr const char* kSuffix = ".part";
// Two savers of one process drawing the same name stay a theoretical case,
// and the exclusive creation still refuses the second.
constexpr int kRandomChars = 6;
constexpr char kRandomAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";

const ProcessIdentity& self() {
  static const ProcessIdentity identity = currentProcess();
  return identity;
}

const std::string& selfTag() {
  static const std::string tag = processSpaceTag();
  return tag;
}

// Reads digits of the base up to the next '-' at text[pos]; false when there
// are none, another character comes first, or the value would overflow.
bool readNumber(const std::string& text, size_t& pos, int base, uint64_t& value) {
  value = 0;
  const size_t first = pos;
  for (; pos < text.size() && text[pos] != '-'; ++pos) {
    const char c = text[pos];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0 || value > (UINT64_MAX - static_cast<uint64_t>(digit)) / base) {
      return false;
    }
    value = value * base + static_cast<uint64_t>(digit);
  }
  return pos > first && pos < text.size() && text[pos++] == '-';
}

std::mt19937_64 seededGenerator() {
  std::random_device device;
  std::seed_seq seed{device(), device(), device(), device()};
  return std::mt19937_64(seed);
}

}  // namespace

std::string ownedTemporaryName() {
  // Setting up the system's random source costs more than the rest of a
  // small save: each thread draws one seed from it and goes on from there.
  // Names only need to differ; the exclusive creation catches a repeat.
  thread_local std::mt19937_64 random = seededGenerator();
  std::uniform_int_distribution<size_t> pick(0, sizeof(kRandomAlphabet) - 2);
  char owner[64];
  std::snprintf(owner, sizeof(owner), "%s-%" PRIu64 "-%" PRIx64 "-", selfTag().c_str(), self().id,
                self().start);
  std::string name = std::string(kPrefix) + owner;
  for (int i = 0; i < kRandomChars; ++i) {
    name += kRandomAlphabet[pick(random)];
  }
  return name + kSuffix;
}

std::optional<ProcessIdentity> temporaryOwner(const std::string& name) {
  const std::string prefix = kPrefix + selfTag() + "-";
  const std::string suffix = kSuffix;
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return std::nullopt;
  }
  const std::string rest = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  size_t pos = 0;
  ProcessIdentity owner;
  if (!readNumber(rest, pos, 10, owner.id) || !readNumber(rest, pos, 16, owner.start) ||
      rest.size() - pos != static_cast<size_t>(kRandomChars)) {
    return std::nullopt;
  }
  return owner;
}

void removeStaleTemporaries(const std::string& directory) {
  static std::mutex mutex;
  static std::set<std::string> looked;
  std::error_code error;
  const fs::path path = fs::absolute(nativePath(directory.empty() ? "." : directory), error);
  if (error) {
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(mutex);
    if (!looked.insert(utf8Path(path)).second) {
      return;
    }
  }
  // Collected first: removing while the directory is being read could make
  // the reading skip or repeat entries.
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    const std::optional<ProcessIdentity> owner = temporaryOwner(utf8Path(it->path().filename()));
    std::error_code typeError;
    // Never a link: only the saver's own plain file is cleaned up.
    if (owner && it->symlink_status(typeError).type() == fs::file_type::regular &&
        processIsGone(*owner)) {
      stale.push_back(it->path());
    }
  }
  for (const fs::path& file : stale) {
    fs::remove(file, error);
  }
}
