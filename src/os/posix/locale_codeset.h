#pragma once
// The character encoding of the user's locale, which is what the terminal is set up for.

#include <string>

namespace tarv::os::posix {

// The codeset of the locale the environment names for character types (LC_ALL, else
// LC_CTYPE, else LANG), as nl_langinfo(CODESET) gives it once that locale is set:
// "UTF-8", "SHIFT_JIS", "EUC-JP", "ANSI_X3.4-1968" for C and POSIX. A locale that is not
// installed names its codeset all the same ("en_US.UTF-8", "ja_JP.SJIS"), and that name,
// the part after the '.', is taken: the terminal was set up for it. A name whose codeset
// is UTF-8 ("C.UTF-8", "en_US.utf8") gives "UTF-8" without the locale being looked up.
// The process's own locale stays as it is, so nothing else the process does reads text
// differently. A name taken from the environment keeps only the characters codeset names
// have.
std::string localeCodeset();

// The environment variable that names that locale: "LC_ALL", "LC_CTYPE" or "LANG" (also
// when none is set: the one to set).
const char* characterLocaleVariable();

}  // namespace tarv::os::posix
