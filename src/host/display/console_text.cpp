/*
 * Turns a stream of Shift-JIS bytes into terminal output, with one remembered lead byte as the
 * only state, so a pair may be split between calls.
 */
#include "host/display/console_text.h"

#include "encoding/shift_jis.h"
#include "host/display/glyph_encoding.h"

namespace tarv::host::display {

namespace {
constexpr bool isPassedControl(std::uint8_t b) { return b == 0x0D || b == 0x0A || b == 0x07; }
constexpr bool isControl(std::uint8_t b) { return b < 0x20 || b == 0x7F; }
}  // namespace

// Looks at each byte without regard to pairs, so a lead byte alone already counts.
bool ConsoleText::marksScreen(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) {
    if (b == 0x0D || b == 0x0A || !isControl(b)) return true;
  }
  return false;
}

void ConsoleText::single(std::uint8_t b, std::string& out) {
  if (isControl(b)) {
    if (isPassedControl(b)) out += static_cast<char>(b);
    return;
  }
  out += narrowGlyphBytes(b);
}

void ConsoleText::convert(std::span<const std::uint8_t> bytes, std::string& out) {
  for (std::uint8_t b : bytes) {
    if (lead_ != 0) {
      const std::uint8_t lead = lead_;
      // Cleared before the trail test, so that a byte which completes no pair can itself begin a
      // new one below.
      lead_ = 0;
      if (encoding::isShiftJisTrailByte(b)) {
        const auto [j1, j2] = encoding::shiftJisToJis(lead, b);
        // The cell code holds the row less 0x20 in its low byte and j2 in its high byte: 0x88 0x9F
        // is JIS 0x30, 0x21 and gives 0x2110.
        out += wideGlyphBytes(static_cast<std::uint16_t>(((j1 - 0x20) & 0x7F) | (j2 << 8)));
        continue;
      }
      // No pair: the lead byte is lost and this byte stands alone.
    }
    if (encoding::isShiftJisLeadByte(b)) {
      lead_ = b;
      continue;
    }
    single(b, out);
  }
}

}  // namespace tarv::host::display
