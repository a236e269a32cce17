// The temporary files that exist at this moment, kept where a signal handler
// can reach them: when the user interrupts the program (Ctrl+C, SIGTERM, a
// closed console), they are removed before the process ends, so no half
// written "NAME.part" survives the run.
//
// The table is fixed in size and touched only through atomic slot states,
// so removeAllLiveTemporaries() neither allocates nor locks: it is safe in a
// POSIX signal handler, and on the thread Windows runs console handlers on.
#pragma once

#include <string>

#include "core/platform.h"

// What addLiveTemporary answers when it could not remember the file.
constexpr int kNotRemembered = -1;

// Remembers the file at path (made absolute, so a later change of the
// current directory cannot point it elsewhere) and, the first time, asks the
// platform to clean up on interruption. Answers the place the file is kept
// at, for forgetLiveTemporary, or kNotRemembered when the table is full or
// the path too long: the file is then only removed the ordinary way. Savers
// on several threads may call it at once.
int addLiveTemporary(const std::string& path);

// Forgets the file kept at the place addLiveTemporary answered, once it was
// renamed into place or removed. kNotRemembered is ignored. Only the place,
// never a path, is looked at: another thread may be filling a free place
// with its own path meanwhile.
void forgetLiveTemporary(int place);

// Deletes every remembered file. Async-signal-safe.
void removeAllLiveTemporaries();

// Wraps the creation of a temporary file and its addLiveTemporary, on any
// thread. The cleanup of an interruption waits for the wraps under way
// before it deletes, and once it has begun no wrap may create anything: a
// conversion thread can thus neither leave a file it just created nor create
// one after the cleanup, while the process is on its way out. Blocking the
// interruptions on the creating thread alone does not do this, since the
// signal is then taken on another thread; waiting alone does not either: a
// cleanup run on the creating thread itself would wait in vain for the
// creation it interrupted. So a wrap does both.
class LiveTemporaryCreation {
 public:
  // Also makes sure the cleanup is in place before anything is created.
  LiveTemporaryCreation();
  ~LiveTemporaryCreation();
  LiveTemporaryCreation(const LiveTemporaryCreation&) = delete;
  LiveTemporaryCreation& operator=(const LiveTemporaryCreation&) = delete;

  // False once the cleanup of an interruption has begun: create nothing.
  bool allowed() const { return allowed_; }

 private:
  // First in, last out: interruptions stay deferred while the wrap counts.
  platform::InterruptionsDeferred deferred_;
  bool allowed_;
};

// While one lives, an interruption removes the temporaries and stops new
// ones as ever, but the process does not end at once: the holder finishes
// what is done already (the lines about files it wrote) and, when the last
// hold goes, stdio is flushed and the process ends by the signal it got. A
// second interruption ends the process at once. On Windows the console ends
// the process as ever, held or not.
class InterruptionExitHold {
 public:
  InterruptionExitHold();
  ~InterruptionExitHold();
  InterruptionExitHold(const InterruptionExitHold&) = delete;
  InterruptionExitHold& operator=(const InterruptionExitHold&) = delete;

  // An interruption came while held: start nothing new.
  static bool interrupted();
};
