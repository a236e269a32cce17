// The multipart/form-data body of an upload: one part named file.
#pragma once

#include <cstdint>
#include <string>

// One boundary digit, 0 to 9, from a 32-bit pseudo-random value.
int boundaryDigit(uint32_t random);

// "---zumak_upload_boundary_" followed by the digits of four random values.
std::string boundaryFromRandoms(const uint32_t randoms[4]);

// A new boundary for every upload, drawn from the process-wide generator,
// which is seeded from the clock on first use.
std::string makeBoundary();

// The text after the last "/" or "\" of the path. The first character is not
// examined, so a path whose only separator leads is taken whole.
std::string uploadBaseName(const std::string& path);

// Opening delimiter, disposition (parameters in single quotes) and type.
std::string multipartHead(const std::string& boundary, const std::string& fileName);

// Closing delimiter and the empty line after it.
std::string multipartTail(const std::string& boundary);
