// What a failed download or upload was, in words, from the code the HTTP
// client left: the server's status or one of the client's own codes.
#pragma once

#include <cstdint>
#include <string>

enum class Transfer { Download, Upload };

// The reason in the lower-case, unpunctuated form of the --json lines, such
// as "the server answered 500" or "the server could not be reached".
// `seconds` is the run's bound on a whole transfer.
std::string transferReason(Transfer direction, int32_t status, int seconds);

// The same reason as a console sentence: capitalised, with a full stop.
std::string transferSentence(Transfer direction, int32_t status, int seconds);
