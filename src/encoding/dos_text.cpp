#include "encoding/dos_text.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "encoding/shift_jis.h"
#include "encoding/text_encoding.h"

namespace tarv::encoding {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

bool printableAscii(std::uint8_t b) { return b >= 0x20 && b < 0x7F; }

}  // namespace

std::string shownDosText(std::string_view bytes) {
  std::string shown;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    const bool pair = isShiftJisLeadByte(b) && i + 1 < bytes.size() &&
                      isShiftJisTrailByte(static_cast<std::uint8_t>(bytes[i + 1]));
    if (printableAscii(b)) {
      shown += static_cast<char>(b);
      continue;
    }
    if (pair || isHalfWidthKatakanaByte(b)) {
      const std::string character = shiftJisToUtf8(bytes.substr(i, pair ? 2 : 1));
      // A pair that is no character of the code page converts to U+FFFD: its bytes say more.
      if (!character.empty() && character != "\xEF\xBF\xBD") {
        shown += character;
        i += pair ? 1 : 0;
        continue;
      }
    }
    shown += "\\x";
    shown += kDigits[b >> 4];
    shown += kDigits[b & 0x0F];
  }
  return shown;
}

std::string dosPathOfTyped(std::string_view typed) {
  if (std::all_of(typed.begin(), typed.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x80; })) {
    return std::string(typed);
  }
  const std::optional<std::string> converted = utf8ToShiftJis(typed);
  return converted ? *converted : std::string(typed);
}

}  // namespace tarv::encoding
