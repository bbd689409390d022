/*
 * Turns VRAM cells back into readable strings. Rows are decoded cell by cell from their code words
 * alone, and attributes are named separately, so a text dump shows hidden cells' characters too.
 */
#include "vram_dump.h"

#include <cstdio>

#include "encoding/shift_jis.h"
#include "encoding/text_encoding.h"

namespace tarv::testing {

std::string rowText(const machine::TextVram& vram, int row) {
  std::string out;
  for (int column = 1; column <= machine::kTextColumns; ++column) {
    const std::uint16_t code = vram.code(row, column);
    const auto low = static_cast<std::uint8_t>(code & 0xFF);
    const auto high = static_cast<std::uint8_t>(code >> 8);
    if (high != 0) {
      if (low & machine::kRightHalfBit) continue;  // the right half was shown with the left
      // The low byte is the JIS row byte less 0x20 and the high byte is the second JIS byte: code
      // 0x2204 gives 0x24, 0x22, which is 82 A0 in Shift-JIS.
      const auto [lead, trail] =
          encoding::jisToShiftJis(static_cast<std::uint8_t>(low + 0x20), high);
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      out += encoding::shiftJisToUtf8(std::string_view(pair, 2));
    } else if (low >= 0x20 && low < 0x7F) {
      out += static_cast<char>(low);
    } else {
      char hex[8];
      // Code 0 comes out as \x00, not as a space, so the trimming below keeps such cells at the
      // row's end.
      std::snprintf(hex, sizeof hex, "\\x%02X", low);
      out += hex;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string screenText(const machine::TextVram& vram, int first, int last) {
  std::string out;
  for (int row = first; row <= last; ++row) {
    out += rowText(vram, row);
    out += '\n';
  }
  return out;
}

std::string attributeName(std::uint16_t attribute) {
  static constexpr const char* kColours[8] = {"BLACK", "BLUE", "RED", "MAGENTA",
                                              "GREEN", "CYAN", "YELLOW", "WHITE"};
  std::string out;
  const auto add = [&out](const char* name) {
    if (!out.empty()) out += '|';
    out += name;
  };
  // Bits 5 to 7 index the table, blue counting 1, red 2 and green 4: 0xA0 gives 5, CYAN.
  add(kColours[(attribute >> 5) & 7]);
  if (attribute & machine::kAttrShown) add("SHOWN");
  if (attribute & machine::kAttrBlink) add("BLINK");
  if (attribute & machine::kAttrReverse) add("REVERSE");
  if (attribute & machine::kAttrUnderline) add("UNDERLINE");
  if (attribute & machine::kAttrVerticalLine) add("VLINE");
  if (attribute & 0xFF00) add("HIGH-BYTE-SET");
  return out;
}

}  // namespace tarv::testing
