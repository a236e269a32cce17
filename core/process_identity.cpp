#include "core/process_identity.h"

#include <cstdio>

std::string processSpaceTag() {
  // FNV-1a: short, stable across runs and builds, and enough to keep two
  // machines apart in practice.
  uint32_t hash = 2166136261u;
  for (unsigned char c : processSpaceName()) {
    hash = (hash ^ c) * 16777619u;
  }
  char tag[9];
  std::snprintf(tag, sizeof(tag), "%08x", static_cast<unsigned>(hash));
  return tag;
}
