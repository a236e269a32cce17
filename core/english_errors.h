// English texts for the errno values of file and directory operations. The
// console shows the system's reasons in the user's language; machine-read
// output (--json) needs the same words in every locale, and these are they.
#pragma once

#include <string>

// The English text of an errno value, as the C library words it in the "C"
// locale ("No such file or directory"); "system error N" for a value outside
// the table.
std::string englishErrorText(int error);

// text with every occurrence of systemText, the system's localized reason for
// a failure, replaced by its English form. Unchanged when systemText is empty
// or is no text the system gives for a value of the table (a reason of the
// program's own, say).
std::string withEnglishSystemText(std::string text, const std::string& systemText);

// The English form of a reason that is the system's text as a whole.
std::string englishSystemText(const std::string& systemText);
