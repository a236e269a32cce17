#include "app/jobs_option.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/processors.h"
#include "optparse/number_scan.h"

int conversionJobs(const optparse::OptionValues& values) {
  if (!values.isSet("jobs")) {
    return static_cast<int>(std::min<unsigned>(platform::usableProcessors(), kMaxJobs));
  }
  // The parser has already refused a value that is no integer.
  const std::optional<int64_t> asked = optparse::leadingInteger(values.get("jobs").text());
  if (!asked || *asked < 1) {
    return 0;
  }
  return static_cast<int>(std::min<int64_t>(*asked, kMaxJobs));
}
