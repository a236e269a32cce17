// Listing a directory for the directory conversion and the credits.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/status.h"

// Collects the file name (last path component, as a narrow text) of every
// entry lying directly in root, each once; sub-directories are not entered,
// since only files lying in root itself are ever converted or credited. A
// failure when root cannot be read, with the system's reason.
Status listEntryNames(const std::filesystem::path& root, std::vector<std::string>& names);

// Creates the directory and, for every "/" after the first character, the
// directory before it; an existing directory is no failure. A failure, with
// the system's reason, when the whole path is no directory afterwards.
Status createDirectoryPath(const std::string& path);

// Why the directory at path is not there after an attempt to make it, which
// answered `made`.
Status directoryNotMade(const std::string& path, const std::error_code& made);
