#pragma once
// Text from outside (paths, arguments, file contents) on its way to a terminal, and the
// columns text takes there.

#include <string>
#include <string_view>

namespace tarv::plvkey {

// `text` with every byte that could act on a terminal written as \xNN instead: C0 control
// bytes, DEL, the C1 controls (U+0080-U+009F) and bytes that are not valid UTF-8. Printable
// UTF-8 passes unchanged.
std::string escapeForTerminal(std::string_view text);

// Terminal columns of printable UTF-8 text: two for East Asian wide and full-width
// characters, one for the rest.
int displayWidth(std::string_view utf8);

// `utf8` followed by blanks up to `width` columns.
std::string padded(std::string_view utf8, int width);

}  // namespace tarv::plvkey
