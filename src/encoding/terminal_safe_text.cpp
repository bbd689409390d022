#include "encoding/terminal_safe_text.h"

#include "encoding/escaped_bytes.h"

namespace tarv::encoding {

std::string escapeForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    // A C1 control's second byte, alone, begins no character: it is escaped as well.
    const std::size_t length = printableCharacterLength(text);
    if (length == 0) {
      appendEscapedByte(out, static_cast<std::uint8_t>(text.front()));
      text.remove_prefix(1);
      continue;
    }
    out += text.substr(0, length);
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace tarv::encoding
