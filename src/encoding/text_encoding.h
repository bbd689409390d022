#pragma once
// UTF-8 <-> Shift-JIS (Microsoft's CP932 through glibc iconv). The tool keeps its texts as
// UTF-8 literals for readability; the screens and the key file see Shift-JIS bytes.

#include <optional>
#include <string>
#include <string_view>

namespace tarv::encoding {

// UTF-8 -> Shift-JIS; nothing when some character has no Shift-JIS form.
std::optional<std::string> utf8ToShiftJis(std::string_view utf8);
// Shift-JIS -> UTF-8; bytes that form no character become U+FFFD.
std::string shiftJisToUtf8(std::string_view sjis);

// For the tool's own fixed texts: converts once; a text with no Shift-JIS form is a bug.
std::string sjis(std::string_view utf8);

}  // namespace tarv::encoding
