// The multipart/form-data body of an upload: a single part, the field "file".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Boundaries are this prefix and kBoundaryRandomChars letters and digits.
constexpr std::string_view kBoundaryPrefix = "---zumak_upload_boundary_";
constexpr size_t kBoundaryRandomChars = 24;

// A boundary that occurs nowhere in payload. Each character comes from one
// call of random; drawing goes on until the boundary is absent from the
// payload, which for 24 random characters is the first draw in practice.
std::string makeBoundary(std::string_view payload, const std::function<uint32_t()>& random);

// makeBoundary with the system's source of unpredictable numbers, so that
// nobody can guess the boundary and plant it in a file.
std::string makeBoundary(std::string_view payload);

// What follows the last "/" or "\" of the path: the name alone, whatever
// directory it was given with.
std::string uploadBaseName(const std::string& path);

// Whether the name can stand between the double quotes of the part header
// without ending them or the header line: not empty, and none of '"', '\',
// CR, LF or any other control byte. Any other byte goes as it is, so UTF-8
// names arrive as UTF-8 and an apostrophe is an ordinary character.
bool isSendableFileName(std::string_view name);

// REQUIRES: isSendableFileName(fileName).
// The opening delimiter and the part's header lines, field name and file name
// in double quotes as browsers send them.
std::string multipartHead(const std::string& boundary, const std::string& fileName);

// The closing delimiter and the empty line after it.
std::string multipartTail(const std::string& boundary);
