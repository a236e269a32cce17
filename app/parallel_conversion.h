// Converting the files of a directory on several threads, while the user
// sees the run exactly as if the files had been converted one after another:
// each file's messages, its log lines and its outcome are shown in list
// order on the calling thread, once the file's turn comes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "convert/conversion_events.h"
#include "convert/conversion_result.h"
#include "graph/graph.h"

// What a worker made of one file.
struct FileConversion {
  std::string name;
  // False when the job found nothing to convert under the name.
  bool converted = false;
  ConversionResult result;
  // Every diagnostic and step of the job, in the order they came.
  RecordedConversion events;
};

// Converts one file (into.name), with the worker's own graph as its work
// area, recording everything it reports in into.events. Runs on a worker
// thread: it may touch its arguments and the files of its own conversion,
// never the console, the log or any other shared state.
using ConversionJob = std::function<void(Graph& work, FileConversion& into)>;

// Shows one finished file. Runs on the calling thread, in list order.
using ConversionDelivery = std::function<void(FileConversion& done)>;

// The file a conversion of the name writes. Two conversions that write the
// same file never run at the same time, and the later one in the list runs
// later, so that the file ends as a one-at-a-time run leaves it.
using OutputOf = std::function<std::string(const std::string& name)>;

// Runs the job for every name on up to `workers` threads and hands each
// result to deliver, in list order. With one worker (or one name) everything
// runs on the calling thread. An exception of a job stops the run and comes
// out of this call when that file's turn comes; the files before it are
// delivered first.
// REQUIRES: workers >= 1.
void convertInParallel(const std::vector<std::string>& names, int workers,
                       const OutputOf& outputOf, const ConversionJob& job,
                       const ConversionDelivery& deliver);
