#pragma once
// UTF-8 <-> Shift-JIS, as Microsoft's CP932 through the C library's iconv converts them.
// The tool keeps its texts as UTF-8 literals for readability; the screens and the key file
// see Shift-JIS bytes. The conversions read tables made when the tool is built from that
// converter (cp932_characters.h), so they load nothing and need no file, under any limit
// on open files, and the unit tests hold them to the converter character by character.

#include <optional>
#include <string>
#include <string_view>

namespace tarv::encoding {

// UTF-8 -> Shift-JIS; nothing when the text is no UTF-8 or some character has no
// Shift-JIS form.
std::optional<std::string> utf8ToShiftJis(std::string_view utf8);
// Shift-JIS -> UTF-8; a byte that begins no character becomes U+FFFD, and reading goes on
// at the byte after it.
std::string shiftJisToUtf8(std::string_view sjis);

// For the tool's own fixed texts; a text with no Shift-JIS form is a bug, reported on
// standard error before the tool stops.
std::string sjis(std::string_view utf8);

}  // namespace tarv::encoding
