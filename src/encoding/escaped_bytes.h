#pragma once
// Outside bytes in the tool's messages: which of them a message shows as they are, and how
// it writes the others. Every message writes a byte it may not show as \xNN, with upper-case
// hex digits: tarv's line on standard error, plvkey's output, a disk image's names, an
// emulator's config file quoted. Constexpr and inline, in this header alone, for the
// libraries that need the rule without the conversion tables (the disk images, the keymaps).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "encoding/control_characters.h"
#include "encoding/shift_jis.h"
#include "encoding/utf8.h"

namespace tarv::encoding {

// `byte` as \xNN.
inline void appendEscapedByte(std::string& out, std::uint8_t byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  const char escaped[] = {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0x0F]};
  out.append(escaped, sizeof escaped);
}

constexpr bool isPrintableAscii(std::uint8_t b) { return b >= 0x20 && b < 0x7F; }

// The length of the UTF-8 character at the start of `text` when a terminal shows it as it
// is (printable ASCII, or a character from U+00A0 on); 0 for a byte to be escaped: a C0
// control, DEL, a C1 control's first byte, a byte that begins no character.
constexpr std::size_t printableCharacterLength(std::string_view text) {
  const Utf8Step step = decodeUtf8(text);
  if (step.length == 0) return 0;
  return isControlCharacter(step.codePoint) ? 0 : step.length;
}

// Outside Shift-JIS text (a name read from a disk image) for a message: printable ASCII as
// it is, but for the bytes of `alsoEscaped`; each Shift-JIS character (a lead byte with its
// trail) and half-width katakana handed to `showCharacter`, which appends it to the text
// in its form (bool(std::string& out, std::string_view character)) or refuses it; and every
// other byte, and the first byte of a character refused, escaped, the text going on at the
// byte after it.
template <class ShowCharacter>
std::string escapeShiftJisText(std::string_view bytes, std::string_view alsoEscaped, ShowCharacter&& showCharacter) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (isPrintableAscii(b) && alsoEscaped.find(static_cast<char>(b)) == std::string_view::npos) {
      out += static_cast<char>(b);
      continue;
    }
    const bool pair = isShiftJisLeadByte(b) && i + 1 < bytes.size() &&
                      isShiftJisTrailByte(static_cast<std::uint8_t>(bytes[i + 1]));
    if ((pair || isHalfWidthKatakanaByte(b)) && showCharacter(out, bytes.substr(i, pair ? 2 : 1))) {
      i += pair ? 1 : 0;
      continue;
    }
    appendEscapedByte(out, b);
  }
  return out;
}

// A character shown as its own Shift-JIS bytes, for a message that stays in the image's
// encoding until it is shown.
inline bool keepShiftJisCharacter(std::string& out, std::string_view character) {
  out += character;
  return true;
}

}  // namespace tarv::encoding
