#pragma once
// Stepping through UTF-8 one character at a time, strictly: overlong forms, surrogates and
// values above U+10FFFF are not characters.

#include <cstddef>
#include <string_view>

namespace tarv::plvkey {

struct Utf8Step {
  char32_t codePoint;  // valid only when length > 0
  std::size_t length;  // bytes of the character at the start of the text; 0 when none is
};

// The character at the start of `text`; length 0 when its first byte starts no valid
// character (or `text` is empty).
Utf8Step decodeUtf8(std::string_view text);

}  // namespace tarv::plvkey
