// Asking before a file the user already has is replaced.
#pragma once

#include <cstdio>
#include <string>

// Writes "File NAME exists, overwrite ? (Y/n): " and a line end to `to` and
// reads one line from standard input. Only an answer starting with a
// lower-case n declines; an empty line or the end of input agrees.
bool userAgreesToOverwrite(const std::string& name, std::FILE* to);

// Whether a conversion may write to path: always with force, when nothing
// is there, or when no person can be asked (standard input is no terminal);
// otherwise the person at the terminal decides.
bool conversionMayReplace(const std::string& path, bool force, std::FILE* askOn);
