#pragma once
// Text from outside (paths, arguments, file contents) on its way to a terminal, and the
// columns text takes there.

#include <string>
#include <string_view>

#include "encoding/terminal_safe_text.h"

namespace tarv::plvkey::output {

// `text` with every byte that could act on a terminal written as \xNN (tarv's own line on
// standard error escapes the same way).
using encoding::escapeForTerminal;

// Terminal columns of printable UTF-8 text: two for East Asian wide and full-width
// characters, one for the rest.
int displayWidth(std::string_view utf8);

// `utf8` followed by blanks up to `width` columns.
std::string padded(std::string_view utf8, int width);

}  // namespace tarv::plvkey::output
