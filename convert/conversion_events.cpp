/*
 * Records a conversion's diagnostics and steps in one list, in the order they arrive. steps() and
 * messages() split that list apart, and replay() hands it on to another sink. write keeps every
 * message it is given; the level filter acts only through wants().
 */
#include "convert/conversion_events.h"

void RecordedConversion::write(const char* level, const char* message) {
  Entry entry;
  entry.diagnostic = {level, message};
  entries_.push_back(std::move(entry));
}

// The result passed in is dropped. replay later gives every recorded step the single result it is
// handed.
void RecordedConversion::reached(ConversionStep step, const ConversionResult&) {
  Entry entry;
  entry.isStep = true;
  entry.step = step;
  entries_.push_back(std::move(entry));
}

std::vector<ConversionStep> RecordedConversion::steps() const {
  std::vector<ConversionStep> steps;
  for (const Entry& entry : entries_) {
    if (entry.isStep) {
      steps.push_back(entry.step);
    }
  }
  return steps;
}

std::vector<std::string> RecordedConversion::messages() const {
  std::vector<std::string> messages;
  for (const Entry& entry : entries_) {
    if (!entry.isStep) {
      messages.push_back(entry.diagnostic.message);
    }
  }
  return messages;
}

// Diagnostics go straight to the target's write without asking its wants(). Each step receives the
// given result, not the one it had when it happened.
void RecordedConversion::replay(ConversionEvents& to, const ConversionResult& result) const {
  for (const Entry& entry : entries_) {
    if (entry.isStep) {
      to.reached(entry.step, result);
    } else {
      to.write(entry.diagnostic.level.c_str(), entry.diagnostic.message.c_str());
    }
  }
}
