// The recursive directory walk of the directory conversion.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Collects the file name (last path component, as a narrow text) of every
// entry below root, at any depth, without following symbolic links to
// directories. A sub-directory that cannot be read is skipped with a log line:
// its entries would only name files that are looked up in root anyway. False,
// with a reason in `error`, when root itself cannot be read.
bool listEntryNames(const std::filesystem::path& root, std::vector<std::string>& names,
                    std::string& error);

// Creates the directory and, for every "/" after the first character, the
// directory before it. Failures, an existing directory among them, are ignored.
void createDirectoryPath(const std::string& path);
