#include "host/display/pc98_glyphs.h"

#include <array>
#include <string>

#include "encoding/utf8.h"

namespace tarv::host {

namespace {

// The graphic codes below 0x20: card suits, bullets and pointers in the usual order of
// such sets, and the four cursor-movement codes 0x1C-0x1F as the arrows they move by.
constexpr std::array<std::string_view, 0x20> kLowGraphics = {
    " ",  "☺", "☻", "♥", "♦", "♣", "♠", "•",  // 0x00 draws nothing
    "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‖", "¶", "§", "▬", "↨",
    "⇑", "⇓", "⇒", "⇐", "→", "←", "↑", "↓",
};

// 0x80-0x9F: eighth blocks rising and widening, then the single-line box pieces and
// rounded corners.
constexpr std::array<std::string_view, 0x20> kBlockGraphics = {
    "▁", "▂", "▃", "▄", "▅", "▆", "▇", "█",
    "▏", "▎", "▍", "▌", "▋", "▊", "▉", "┼",
    "┴", "┬", "┤", "├", "▔", "─", "│", "▕",
    "┌", "┐", "└", "┘", "╭", "╮", "╰", "╯",
};

// 0xE0-0xFF: double-line pieces, corner triangles, suits, circles and diagonals, then the
// calendar and clock marks. Those are kanji, two columns wide on any terminal, so narrow
// stand-ins take their place: the yen sign for 円, small letters for 年月日時, primes for
// 分秒, a tack for the postal mark.
constexpr std::array<std::string_view, 0x20> kHighGraphics = {
    "═", "╞", "╪", "╡", "◢", "◣", "◥", "◤",
    "♠", "♥", "♦", "♣", "●", "○", "╱", "╲",
    "╳", "¥", "ʸ", "ᵐ", "ᵈ", "ʰ", "′", "″",
    "⊤", "◦", "◦", "◦", "\\", "▒", "▓", "▚",
};

struct Table {
  std::array<std::string, 256> glyphs;

  Table() {
    for (int c = 0; c < 0x20; ++c) glyphs[static_cast<std::size_t>(c)] = kLowGraphics[static_cast<std::size_t>(c)];
    for (int c = 0x20; c < 0x7F; ++c) glyphs[static_cast<std::size_t>(c)] = std::string(1, static_cast<char>(c));
    glyphs[0x5C] = "¥";
    glyphs[0x7F] = "⌂";
    for (int c = 0x80; c < 0xA0; ++c) glyphs[static_cast<std::size_t>(c)] = kBlockGraphics[static_cast<std::size_t>(c - 0x80)];
    glyphs[0xA0] = " ";
    for (int c = 0xA1; c < 0xE0; ++c) {
      // The half-width katakana: U+FF61 on.
      glyphs[static_cast<std::size_t>(c)] = encoding::encodeUtf8(static_cast<char32_t>(0xFF61 + (c - 0xA1)));
    }
    for (int c = 0xE0; c < 0x100; ++c) glyphs[static_cast<std::size_t>(c)] = kHighGraphics[static_cast<std::size_t>(c - 0xE0)];
  }
};

}  // namespace

std::string_view pc98Glyph(std::uint8_t code) {
  static const Table table;
  return table.glyphs[code];
}

}  // namespace tarv::host
