#include "keymap/config/config_problems.h"

#include "encoding/escaped_bytes.h"

namespace tarv::keymap::config {

namespace {

constexpr std::size_t kShownBytes = 60;

}  // namespace

std::string safeQuoted(std::string_view text) {
  std::string out = "'";
  std::size_t i = 0;
  while (i < text.size() && i < kShownBytes) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    const std::size_t length = encoding::printableCharacterLength(text.substr(i));
    if (length == 1) {
      if (b == '\\' || b == '\'') out += '\\';
      out += static_cast<char>(b);
      ++i;
    } else if (length != 0) {
      if (i + length > kShownBytes) break;
      out.append(text.substr(i, length));
      i += length;
    } else {
      if (b == '\t') {
        out += "\\t";
      } else if (b == '\r') {
        out += "\\r";
      } else if (b == '\n') {
        out += "\\n";
      } else {
        encoding::appendEscapedByte(out, b);
      }
      ++i;
    }
  }
  if (i < text.size()) out += "...";
  return out + "'";
}

}  // namespace tarv::keymap::config
