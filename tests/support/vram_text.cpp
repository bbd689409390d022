/*
 * Converts UTF-8 to Shift-JIS and stores the bytes through the console's own cell functions, so
 * expected codes and placed text share one encoding.
 */
#include "vram_text.h"

#include <string>

#include "encoding/shift_jis.h"
#include "encoding/text_encoding.h"
#include "platform/console/text_screen_cells.h"

namespace tarv::testing {

int putText(machine::TextVram& vram, int row, int column, std::string_view utf8, std::uint8_t attribute) {
  const std::string bytes = encoding::sjis(utf8);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    // A lead byte with nothing after it is stored as a single-byte code. One narrow and one wide
    // character from column 5 return 8.
    if (encoding::isShiftJisLeadByte(b) && i + 1 < bytes.size()) {
      const auto trail = static_cast<std::uint8_t>(bytes[++i]);
      platform::console::putDoubleWidth(vram, row, column, platform::console::doubleWidthCodes(b, trail), attribute);
      column += 2;
    } else {
      platform::console::putCharacter(vram, row, column, b, attribute);
      column += 1;
    }
  }
  return column;
}

std::uint16_t leftCodeOf(std::string_view utf8Character) {
  const std::string bytes = encoding::sjis(utf8Character);
  // The character must encode to two bytes, since both are read unchecked.
  const auto codes =
      platform::console::doubleWidthCodes(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]));
  return codes.left;
}

}  // namespace tarv::testing
