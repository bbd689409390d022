#pragma once
// One UTF-8 character on its own, as the glyph tables hold them.

#include <optional>
#include <string_view>

namespace tarv::encoding {

// The code point when `utf8` is exactly one well-formed UTF-8 character (no overlong form,
// no surrogate, nothing above U+10FFFF); nothing otherwise.
std::optional<char32_t> singleUtf8Character(std::string_view utf8);

}  // namespace tarv::encoding
