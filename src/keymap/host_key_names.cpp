#include "keymap/host_key_names.h"

#include <cstdio>

#include "encoding/ascii_case.h"
#include "keymap/keysyms.h"
#include "keymap/places.h"

namespace tarv::keymap {

namespace {

std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

std::string hostKeyLabel(const HostKey& key) {
  if (const std::optional<char32_t> c = keysym::characterOf(key.symbol)) {
    if (*c == ' ') return "Space";
    const char32_t shown = encoding::asciiUpper(*c);
    // A keypad key types a digit or a sign too, but is called by its place.
    if (!isKeypadPlace(key.place)) return utf8(shown);
  }
  // A Japanese layout names two keys other than their US places.
  if (key.symbol == keysym::kZenkakuHankaku) return "Hankaku/Zenkaku";
  if (key.symbol == keysym::kEisuToggle) return "Eisu (Caps Lock)";
  if (const PlaceName* place = findPlaceName(key.place)) return std::string(place->label);
  char text[48];
  std::snprintf(text, sizeof text, "the key with keysym 0x%x", static_cast<unsigned>(key.symbol));
  return text;
}

}  // namespace tarv::keymap
