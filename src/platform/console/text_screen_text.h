#pragma once
// How the console reads a text: Shift-JIS pairs, control bytes and single-byte characters.
// The screen and the redirected output read texts the same way, so both agree on what is a
// line end and how many columns a text takes.

#include <cstdint>
#include <string_view>

#include "encoding/shift_jis.h"

namespace tarv::platform::console {

inline constexpr std::uint8_t kBell = 0x07;
inline constexpr std::uint8_t kTab = 0x09;
inline constexpr std::uint8_t kLineFeed = 0x0A;
inline constexpr std::uint8_t kHome = 0x0B;
inline constexpr std::uint8_t kClear = 0x0C;
inline constexpr std::uint8_t kCarriageReturn = 0x0D;
inline constexpr std::uint8_t kCursorRight = 0x1C;
inline constexpr std::uint8_t kCursorLeft = 0x1D;
inline constexpr std::uint8_t kCursorUp = 0x1E;
inline constexpr std::uint8_t kCursorDown = 0x1F;

// The bytes that act instead of showing a glyph. Every other byte outside a pair (0x00,
// 0x08, ESC, 0x7F, 0x80, the katakana, 0xFD-0xFF, ...) shows its character-generator glyph.
constexpr bool isConsoleControlByte(std::uint8_t b) {
  return b == kBell || (b >= kTab && b <= kCarriageReturn) || (b >= kCursorRight && b <= kCursorDown);
}

constexpr bool isLineEndByte(std::uint8_t b) { return b == kLineFeed || b == kCarriageReturn; }

enum class TextUnitKind : std::uint8_t { Character, DoubleWidth, Control };

struct TextUnit {
  TextUnitKind kind;
  std::uint8_t first;       // the character or control byte, or the pair's lead byte
  std::uint8_t second = 0;  // the pair's trail byte
};

// Calls visit(TextUnit) for each unit of the text, in order. A lead byte takes the next byte
// with it whatever that is, except CR (the lead is dropped and CR ends the line) and 0xFF
// (the lead is dropped and 0xFF stands alone). A lead byte that ends the text stands alone:
// nothing is carried over to the next text.
template <typename Visit>
void forEachTextUnit(std::string_view text, Visit&& visit) {
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (encoding::isShiftJisLeadByte(b) && i + 1 < n) {
      const auto next = static_cast<std::uint8_t>(text[++i]);
      if (next == kCarriageReturn) {
        visit(TextUnit{TextUnitKind::Control, next});
      } else if (next == 0xFF) {
        visit(TextUnit{TextUnitKind::Character, next});
      } else {
        visit(TextUnit{TextUnitKind::DoubleWidth, b, next});
      }
    } else if (isConsoleControlByte(b)) {
      visit(TextUnit{TextUnitKind::Control, b});
    } else {
      visit(TextUnit{TextUnitKind::Character, b});
    }
  }
}

// A text made only of single-byte characters: it can be copied into a row as one block.
constexpr bool isPlainSingleByteText(std::string_view text) {
  for (const char ch : text) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (isConsoleControlByte(b) || encoding::isShiftJisLeadByte(b)) return false;
  }
  return true;
}

}  // namespace tarv::platform::console
