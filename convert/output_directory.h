// The directory a conversion writes into: made when it is missing, and when
// a file could not be written into it since it is missing, why.
#pragma once

#include <string>

#include "core/status.h"

// Makes `directory` and every missing directory above it. A failure names
// the one directory that stands in the way and says why: the system's
// refusal to make it ("Permission denied"), a link there whose target is
// gone, or a name there that is not a directory.
Status makeOutputDirectory(const std::string& directory);

// Why `directory` is not there to be written into, in the words of
// makeOutputDirectory; success when nothing in its path is missing. The
// first missing directory is made to learn whether the system refuses it,
// and taken away again: the answer leaves the file system as it was.
Status missingDirectoryReason(const std::string& directory);
