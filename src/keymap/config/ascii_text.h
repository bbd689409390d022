#pragma once
// The few text operations the emulators' readers share besides the ASCII case fold
// (encoding/ascii_case.h): C's blanks, and where a text's lines begin.

#include <cstddef>
#include <string>
#include <string_view>

namespace tarv::keymap::config {

// C's isspace in its own locale: space, tab, LF, VT, FF, CR.
bool isCSpace(char c);
std::string_view trimmedOfCSpace(std::string_view text);

// The number of lines in `text` when CR, LF and CR LF each end one (a last line without an
// end counts too): what every line number a reader gives stays within.
std::size_t lineCount(std::string_view text);

}  // namespace tarv::keymap::config
