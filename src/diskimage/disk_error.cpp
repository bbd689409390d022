#include "diskimage/disk_error.h"

#include "encoding/escaped_bytes.h"

namespace tarv::diskimage {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

}  // namespace

std::string quoted(std::string_view bytes) {
  // The message stays in the image's Shift-JIS until the store shows it; a double quote of
  // the name would end the quotes.
  return "\"" + encoding::escapeShiftJisText(bytes, "\"", encoding::keepShiftJisCharacter) + "\"";
}

std::string hex(std::uint64_t value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value & 0x0F]);
    value >>= 4;
  } while (value != 0);
  // 0 gives "0x00", 7 gives "0x07"; longer values keep their digits.
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
  return "0x" + digits;
}

}  // namespace tarv::diskimage
