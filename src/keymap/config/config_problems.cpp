#include "keymap/config/config_problems.h"

#include <cstdint>
#include <cstdio>

namespace tarv::keymap::config {

namespace {

constexpr std::size_t kShownBytes = 60;

// The length of the UTF-8 character at the start of `text` when it is a well-formed one
// that a terminal prints (U+00A0 and above: no C1 control), else 0.
std::size_t printableUtf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  char32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c < 0xA0) return 0;
  return length;
}

}  // namespace

std::string safeQuoted(std::string_view text) {
  std::string out = "'";
  std::size_t i = 0;
  while (i < text.size() && i < kShownBytes) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b >= 0x20 && b < 0x7F) {
      if (b == '\\' || b == '\'') out += '\\';
      out += static_cast<char>(b);
      ++i;
    } else if (const std::size_t length = printableUtf8Length(text.substr(i)); length != 0) {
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
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
        out += escaped;
      }
      ++i;
    }
  }
  if (i < text.size()) out += "...";
  return out + "'";
}

}  // namespace tarv::keymap::config
