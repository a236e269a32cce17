// How many files a directory conversion works on at once: -j N, --jobs=N.
#pragma once

#include <optional>
#include <string>

// More workers than this gain nothing on any machine nodix runs on, and each
// one holds a graph and a compressor table of its own.
constexpr int kMaxJobs = 64;

// The number of files at once the -j text asks for (kMaxJobs at most), or
// the number of processors the process may run on without one. 0 when the
// number given is below 1.
int conversionJobs(const std::optional<std::string>& asked);
