#pragma once
// UTF-8 <-> Shift-JIS (Microsoft's CP932 through glibc iconv). The tool keeps its texts as
// UTF-8 literals for readability; the screens and the key file see Shift-JIS bytes.

#include <optional>
#include <string>
#include <string_view>

namespace tarv::encoding {

// Sets up the converters, which iconv loads from files: done first thing, while the process
// has descriptors to spare, they need none later, however few the limit on open files
// leaves (a set-up that failed for want of one stays failed). "" when they are ready, else
// why not, in English.
std::string prepareTextEncoding();

// UTF-8 -> Shift-JIS; nothing when some character has no Shift-JIS form (or no converter
// could be set up).
std::optional<std::string> utf8ToShiftJis(std::string_view utf8);
// Shift-JIS -> UTF-8; bytes that form no character become U+FFFD; empty when no converter
// could be set up.
std::string shiftJisToUtf8(std::string_view sjis);

// For the tool's own fixed texts: converts once; a text with no Shift-JIS form is a bug.
// Without a converter it throws std::runtime_error, which says so.
std::string sjis(std::string_view utf8);

}  // namespace tarv::encoding
