#pragma once

// Ends the process abnormally after showing the text on standard error and,
// where the platform has one, in a modal message box. Used for the few
// conditions the program cannot carry on from (exhausted memory, sockets used
// before start-up); no caller ever sees them as an error result.
[[noreturn]] void fatalError(const char* text);

constexpr const char* kOutOfMemory = "OUT OF MEMORY!";

// Makes every failed allocation of the standard library end through
// fatalError(kOutOfMemory) instead of an exception nobody catches.
void installOutOfMemoryHandler();
