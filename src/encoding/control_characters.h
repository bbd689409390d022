#pragma once
// The control characters: the C0 controls, DEL and the C1 controls (U+0080-U+009F), which
// act on a terminal instead of being shown and type nothing as a key. Constexpr, in this
// header alone, for the libraries that need it without encoding's tables (the keymaps).

namespace tarv::encoding {

constexpr bool isControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace tarv::encoding
