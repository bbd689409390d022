#pragma once
// The few text operations the emulators' readers share: ASCII case folding as C's
// strcasecmp does it (no locale), and where a text's lines begin.

#include <cstddef>
#include <string>
#include <string_view>

namespace tarv::keymap::config {

bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);
std::string upperCased(std::string_view text);
std::string lowerCased(std::string_view text);

// C's isspace in its own locale: space, tab, LF, VT, FF, CR.
bool isCSpace(char c);
std::string_view trimmedOfCSpace(std::string_view text);

// The number of lines in `text` when CR, LF and CR LF each end one (a last line without an
// end counts too): what every line number a reader gives stays within.
std::size_t lineCount(std::string_view text);

}  // namespace tarv::keymap::config
