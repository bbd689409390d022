#pragma once
// The byte classes of Shift-JIS that DOS file names care about: a double-byte character's
// second byte may be a backslash or a lower-case letter, which then is neither a separator
// nor a letter to fold.

#include <cstdint>

namespace tarv::diskimage {

constexpr bool isShiftJisLead(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool isShiftJisTrail(std::uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
constexpr bool isHalfWidthKatakana(std::uint8_t b) { return b >= 0xA1 && b <= 0xDF; }

}  // namespace tarv::diskimage
