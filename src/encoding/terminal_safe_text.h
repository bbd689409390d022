#pragma once
// Text from outside (paths, arguments, names read from a disk image) on its way to a
// terminal, in tarv's line on standard error and in plvkey's output.

#include <string>
#include <string_view>

namespace tarv::encoding {

// `text` with every byte that could act on a terminal written as \xNN instead: C0 control
// bytes, DEL, the C1 controls (U+0080-U+009F) and bytes that are not valid UTF-8. Printable
// UTF-8 passes unchanged.
std::string escapeForTerminal(std::string_view text);

}  // namespace tarv::encoding
