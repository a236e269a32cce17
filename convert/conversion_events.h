// What a conversion tells its caller while it runs: the diagnostics of the
// layers below it and the steps the user watches. Both arrive in the order
// they happen, so a caller can interleave them with its own output exactly.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "convert/conversion_result.h"
#include "core/diagnostics.h"

class ConversionEvents : public DiagnosticSink {
 public:
  // soFar holds at least the input and output names.
  virtual void reached(ConversionStep step, const ConversionResult& soFar) = 0;
};

// The levels of diagnostic a sink keeps, decided once: a recording on a
// worker thread asks it instead of the shared state its replay will meet.
using LevelFilter = std::function<bool(const char* level)>;

// Keeps everything in order, for tests and for conversions whose output is
// shown later (one that ran on another thread, say).
class RecordedConversion : public ConversionEvents {
 public:
  // Keeps only diagnostics at the levels the filter passes, for a replay
  // that would drop the others; every level when the filter is empty.
  void keepOnly(LevelFilter filter) { filter_ = std::move(filter); }
  bool wants(const char* level) const override { return !filter_ || filter_(level); }

  struct Entry {
    bool isStep = false;
    ConversionStep step = ConversionStep::Opened;
    Diagnostic diagnostic;
  };

  void write(const char* level, const char* message) override;
  void reached(ConversionStep step, const ConversionResult& soFar) override;

  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<ConversionStep> steps() const;
  std::vector<std::string> messages() const;
  void clear() { entries_.clear(); }

  // Hands every entry on, in order; steps with the given result.
  void replay(ConversionEvents& to, const ConversionResult& result) const;

 private:
  std::vector<Entry> entries_;
  LevelFilter filter_;
};
