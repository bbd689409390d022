#include "host/keys/key_player.h"

#include <algorithm>

#include "host/keys/event_host_key.h"
#include "keymap/places.h"

namespace tarv::host::keys {

namespace {

namespace key = machine::key;
using machine::KeyCode;

// The left host key of each modifier bit, in ModifierKeys' order.
constexpr keymap::Place kLeftModifierPlaces[] = {keymap::place::kLeftShift, keymap::place::kLeftAlt,
                                                 keymap::place::kLeftCtrl};

bool isStopOfCtrlC(const HostKeyEvent& event) {
  return event.key == HostKey::Character && (event.modifiers & modifier::kCtrl) &&
         (event.character == 'c' || event.character == 'C');
}

}  // namespace

KeyPlayer::KeyPlayer() : keymap_(&keymap::pc98Keymap()), layout_(&keymap::usLayout()) { refresh(); }

void UnplayedKeys::note(const keymap::HostKey& key) {
  if (std::find(keys_.begin(), keys_.end(), key) != keys_.end()) return;
  if (keys_.size() < kKept) keys_.push_back(key);
}

void KeyPlayer::use(const keymap::Keymap& keymap, const keymap::HostLayout& layout, UnplayedKeys& unplayed) {
  keymap_ = &keymap;
  layout_ = &layout;
  unplayed_ = &unplayed;
  refresh();
}

void KeyPlayer::setMatrix(Matrix matrix) {
  matrix_ = matrix;
  refresh();
}

void KeyPlayer::refresh() {
  modifierKeys_ = kPc98ModifierKeys;
  if (matrix_ == Matrix::Keymapped) {
    for (std::size_t i = 0; i < modifierKeys_.size(); ++i) {
      modifierKeys_[i].code = keymap_->pc98KeyFor(layout_->keyAt(kLeftModifierPlaces[i]), keymap::HostKeyState{});
    }
  }
  plainAsciiMade_ = false;
}

// Made with no key noted: the table holds what each character plays, whether it is typed or
// not.
void KeyPlayer::makePlainAscii() {
  plainAsciiMade_ = true;
  for (char32_t c = 0; c < plainAscii_.size(); ++c) {
    const HostKeyEvent event{HostKey::Character, c};
    const std::optional<PlayedKey> played = playHostKey(event);
    plainAscii_[c] = played ? mapped(event, *played, Note::No) : std::nullopt;
  }
}

std::optional<PlayedKey> KeyPlayer::playOther(const HostKeyEvent& event) {
  const std::optional<PlayedKey> played = playHostKey(event);
  if (!played) return std::nullopt;
  return mapped(event, *played, Note::Unplayed);
}

std::optional<PlayedKey> KeyPlayer::mapped(const HostKeyEvent& event, PlayedKey played, Note note) {
  if (played.press.keyCode == key::kNone || isStopOfCtrlC(event)) return played;
  // Text no key of the layout types (¥ or ‾ from an input method on a US layout) has no
  // host key to play: it is read on the JIS layout, as it was typed.
  const std::optional<keymap::TypedOn> typed = hostKeyOf(event, *layout_);
  if (!typed) return played;
  const keymap::Pc98Keys keys = keymap_->pc98KeysFor(typed->key, hostKeyStateOf(event, *typed));
  if (keys.empty()) {
    if (note == Note::Unplayed) unplayed_->note(typed->key);
    return std::nullopt;
  }
  if (matrix_ == Matrix::JisReading) return played;
  played.press.keyCode = keys.last();
  for (const KeyCode also : keys) {
    if (also != keys.last()) played.alsoHeld[played.alsoHeldCount++] = also;
  }
  // The modifiers held with it are those of the host keys: the report's, and Shift where the
  // layout types the character with it.
  played.modifiers = modifierKeysOf(event.modifiers);
  if (typed->shifted) played.modifiers |= machine::shift::kShift;
  // The modifier keys alone hold themselves, and nothing with them.
  if (isModifierHostKey(event.key)) played.modifiers = 0;
  return played;
}

}  // namespace tarv::host::keys
