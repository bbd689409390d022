#pragma once
// A key typed while a source that reads the real keyboard (X, the input devices) holds some
// keys, as the capture screen meets it: the terminal's bytes go through the whole input path
// into a keyboard side, the tool takes the key string as pollKey does, then senses every group
// from the source at once.

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "host/keys/held/held_key_source.h"
#include "host/keys/terminal_input.h"
#include "key_buffer_takes.h"
#include "machine/keyboard_side.h"
#include "support/held_key_probe.h"
#include "support/input_test_support.h"

namespace tarv::testing {

class TypedWhileHeld {
 public:
  machine::KeyboardSide keyboard;

  // Reads the bytes as the terminal host does for `source`: on the layout it reads, for the
  // matrix it reads, with the pc98 keymap or `keymap`.
  void prepareFor(const host::keys::held::HeldKeySource& source,
                  const keymap::Keymap& keymap = keymap::pc98Keymap(),
                  const keymap::HostLayout& guessed = keymap::usLayout()) {
    const keymap::HostLayout* layout = source.layout();
    input_.player().use(keymap, layout ? *layout : guessed, unplayed_);
    input_.player().setMatrix(source.matrix());
  }

  // One keystroke's bytes in one read, time for a lone ESC to settle, and the take of its key
  // string; returns the key string in hex.
  std::string type(const std::vector<std::uint8_t>& bytes) {
    input_.feed(bytes, kT0);
    input_.expire(kT0 + milliseconds(50));
    input_.handOver(platform::run::Host::PumpPoint::PollKey);
    return hexOf(takeKeyStringFrom(keyboard.buffer()));
  }

  // Every key `source` senses held, groups 0-15.
  static std::set<machine::KeyCode> sensed(host::keys::held::HeldKeySource& source) {
    std::set<machine::KeyCode> keys;
    for (int g = 0; g < 16; ++g) {
      const std::uint8_t mask = source.senseGroup(g);
      for (int bit = 0; bit < 8; ++bit) {
        if (mask & (1u << bit)) keys.insert(static_cast<machine::KeyCode>(8 * g + bit));
      }
    }
    return keys;
  }

  // What a capture stores from `keys`: the highest group of 1-15 with a key, and its mask.
  static Binding bindingOf(const std::set<machine::KeyCode>& keys) {
    Binding b;
    for (machine::KeyCode k : keys) {
      const int g = machine::groupOf(k);
      if (g < 1 || g > 15) continue;
      if (g > b.group) b = {g, 0};
      if (g == b.group) b.mask |= machine::bitOf(k);
    }
    return b;
  }

 private:
  host::keys::UnplayedKeys unplayed_;
  host::keys::TerminalInput input_{keyboard};
};

}  // namespace tarv::testing
