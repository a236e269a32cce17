// The names of the temporary files ReplacingFile writes, and the removal of
// those a killed process left behind. A name carries its writer
// (".nodix-TAG-PID-START-RANDOM.part", see core/process_identity.h), so the
// next writer into a directory can tell whose file it is and remove it only
// once that process is certainly gone. A live process's file is never
// touched, nor a name of any other form (older versions, other programs).
#pragma once

#include <optional>
#include <string>

#include "core/process_identity.h"

// A fresh temporary file name (no directory) owned by this process.
std::string ownedTemporaryName();

// The process a temporary file name says it belongs to, when the name has
// the form above and the tag of this machine and PID namespace; nothing
// otherwise.
std::optional<ProcessIdentity> temporaryOwner(const std::string& name);

// Removes the regular files in directory ("" for the current one) whose
// names are temporaries of processes that are gone. Looks at each directory
// once per run; later calls for it return at once. Any failure only ends
// the look: cleaning up after others never fails a write.
void removeStaleTemporaries(const std::string& directory);
