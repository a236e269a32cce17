#pragma once

// Renames from to to in one step, replacing a file that already has the name
// to. False, with both files as they were, when that fails.
bool replaceFile(const char* from, const char* to);
