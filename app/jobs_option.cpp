#include "app/jobs_option.h"

#include <algorithm>
#include <cstdint>

#include "core/processors.h"
#include "optparse/number_scan.h"

int conversionJobs(const std::optional<std::string>& asked) {
  if (!asked) {
    return static_cast<int>(std::min<unsigned>(platform::usableProcessors(), kMaxJobs));
  }
  // The parser has already refused a value that is no integer.
  const std::optional<int64_t> number = optparse::leadingInteger(*asked);
  if (!number || *number < 1) {
    return 0;
  }
  return static_cast<int>(std::min<int64_t>(*number, kMaxJobs));
}
