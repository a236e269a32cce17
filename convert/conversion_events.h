// What a conversion tells its caller while it runs: the diagnostics of the
// layers below it and the steps the user watches. Both arrive in the order
// they happen, so a caller can interleave them with its own output exactly.
#pragma once

#include <vector>

#include "convert/conversion_result.h"
#include "core/diagnostics.h"

class ConversionEvents : public DiagnosticSink {
 public:
  // soFar holds at least the input and output names.
  virtual void reached(ConversionStep step, const ConversionResult& soFar) = 0;
};

// Keeps everything in order, for tests and for conversions whose output is
// shown later (one that ran on another thread, say).
class RecordedConversion : public ConversionEvents {
 public:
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
};
