#include "diskimage/disk_error.h"

#include "encoding/shift_jis.h"

namespace tarv::diskimage {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

void appendEscaped(std::string& out, std::uint8_t byte) {
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

}  // namespace

std::string quoted(std::string_view bytes) {
  std::string out = "\"";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (encoding::isShiftJisLeadByte(byte) && i + 1 < bytes.size() &&
        encoding::isShiftJisTrailByte(static_cast<std::uint8_t>(bytes[i + 1]))) {
      out += bytes.substr(i, 2);
      ++i;
    } else if ((byte >= 0x20 && byte < 0x7F && byte != '"') || encoding::isHalfWidthKatakanaByte(byte)) {
      out += static_cast<char>(byte);
    } else {
      appendEscaped(out, byte);
    }
  }
  return out + "\"";
}

std::string hex(std::uint64_t value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value & 0x0F]);
    value >>= 4;
  } while (value != 0);
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
  return "0x" + digits;
}

}  // namespace tarv::diskimage
