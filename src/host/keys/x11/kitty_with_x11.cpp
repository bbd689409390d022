#include "host/keys/x11/kitty_with_x11.h"

#include "keymap/places.h"

namespace tarv::host::keys::x11 {

namespace {

// The places the keyboard protocol reports nothing for.
constexpr keymap::Place kUnreported[] = {keymap::place::kHenkan, keymap::place::kMuhenkan,
                                         keymap::place::kKatakanaHiragana, keymap::place::kKatakana,
                                         keymap::place::kHiragana};
// X keycodes are places plus 8.
constexpr std::size_t kKeycodeOffset = 8;

bool isDown(const KeymapBits& keymap, keymap::Place place) {
  const std::size_t keycode = place + kKeycodeOffset;
  return keycode < 256 && (static_cast<unsigned char>(keymap[keycode / 8]) & (1u << (keycode % 8))) != 0;
}

}  // namespace

KittyWithX11HeldKeySource::KittyWithX11HeldKeySource(X11Connection connection, const machine::KeyboardSide& keyboard,
                                                     const keymap::Keymap& keymap)
    : x_(std::move(connection)), layout_(x_.keymap.layout()), keyboard_(keyboard), keymap_(keymap) {}

KittyWithX11HeldKeySource::~KittyWithX11HeldKeySource() { x_.close(); }

std::uint8_t KittyWithX11HeldKeySource::senseGroup(int group) {
  if (group < 0 || group >= 16) return 0;
  held::KeyGroups groups{};
  for (int g = 0; g < 16; ++g) groups[static_cast<std::size_t>(g)] = keyboard_.matrix().group(g);
  const std::optional<KeymapBits> held = x_.heldKeycodes();
  if (!held) return groups[static_cast<std::size_t>(group)];
  const keymap::HostKeyState state{};
  for (const keymap::Place place : kUnreported) {
    if (!isDown(*held, place)) continue;
    for (const machine::KeyCode code : keymap_.pc98KeysFor(layout_.keyAt(place), state)) held::addKey(groups, code);
  }
  if (isDown(*held, keymap::place::kRo) && !isDown(*held, keymap::place::kYen)) {
    const keymap::Pc98Keys yen = keymap_.pc98KeysFor(layout_.keyAt(keymap::place::kYen), state);
    const keymap::Pc98Keys ro = keymap_.pc98KeysFor(layout_.keyAt(keymap::place::kRo), state);
    bool reported = !yen.empty();
    for (const machine::KeyCode code : yen) {
      reported = reported && (groups[static_cast<std::size_t>(machine::groupOf(code))] & machine::bitOf(code)) != 0;
    }
    if (reported) {
      for (const machine::KeyCode code : yen) {
        groups[static_cast<std::size_t>(machine::groupOf(code))] &= static_cast<std::uint8_t>(~machine::bitOf(code));
      }
      for (const machine::KeyCode code : ro) held::addKey(groups, code);
    }
  }
  return groups[static_cast<std::size_t>(group)];
}

}  // namespace tarv::host::keys::x11
