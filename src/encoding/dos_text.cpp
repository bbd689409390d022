#include "encoding/dos_text.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "encoding/escaped_bytes.h"
#include "encoding/text_encoding.h"

namespace tarv::encoding {

std::string shownDosText(std::string_view bytes) {
  return escapeShiftJisText(bytes, {}, [](std::string& out, std::string_view character) {
    const std::string shown = shiftJisToUtf8(character);
    // A pair that is no character of the code page converts to U+FFFD: its bytes say more.
    if (shown.empty() || shown == "\xEF\xBF\xBD") return false;
    out += shown;
    return true;
  });
}

std::string dosPathOfTyped(std::string_view typed) {
  if (std::all_of(typed.begin(), typed.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x80; })) {
    return std::string(typed);
  }
  const std::optional<std::string> converted = utf8ToShiftJis(typed);
  return converted ? *converted : std::string(typed);
}

}  // namespace tarv::encoding
