#include "host/display/pc98_glyphs.h"

#include <array>
#include <cstddef>

#include "encoding/east_asian_width.h"
#include "encoding/shift_jis.h"
#include "encoding/utf8.h"

namespace tarv::host::display {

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

// Made when the tool is built, with the columns every terminal gives each glyph.
struct Glyph {
  encoding::Utf8Form utf8;
  std::uint8_t columns = 0;  // 1, or 0 where terminals differ
};

constexpr char32_t characterOf(std::string_view utf8) { return encoding::singleUtf8Character(utf8).value_or(0); }

constexpr char32_t characterOf(int c) {
  if (c < 0x20) return characterOf(kLowGraphics[static_cast<std::size_t>(c)]);
  if (c == 0x5C) return U'¥';
  if (c < 0x7F) return static_cast<char32_t>(c);
  if (c == 0x7F) return U'⌂';
  if (c < 0xA0) return characterOf(kBlockGraphics[static_cast<std::size_t>(c - 0x80)]);
  if (c == 0xA0) return U' ';
  if (c < 0xE0) return encoding::halfWidthKatakanaOf(static_cast<std::uint8_t>(c));
  return characterOf(kHighGraphics[static_cast<std::size_t>(c - 0xE0)]);
}

constexpr std::array<Glyph, 256> makeGlyphs() {
  std::array<Glyph, 256> glyphs{};
  for (int c = 0; c < 256; ++c) {
    const char32_t cp = characterOf(c);
    glyphs[static_cast<std::size_t>(c)] = {encoding::utf8FormOf(cp),
                                           static_cast<std::uint8_t>(encoding::agreedColumns(encoding::eastAsianWidth(cp)))};
  }
  return glyphs;
}

constexpr std::array<Glyph, 256> kGlyphs = makeGlyphs();

constexpr bool everyGlyphIsOneCharacter() {
  for (const Glyph& g : kGlyphs) {
    if (g.utf8.length == 0 || g.utf8.bytes[0] == '\0') return false;
  }
  return true;
}
static_assert(everyGlyphIsOneCharacter());

}  // namespace

std::string_view pc98Glyph(std::uint8_t code) { return kGlyphs[code].utf8.view(); }

int pc98GlyphColumns(std::uint8_t code) { return kGlyphs[code].columns; }

}  // namespace tarv::host::display
