#pragma once
// The held-key state the keyboard BIOS keeps from make and break codes: 16 groups of 8.

#include <array>
#include <cstdint>

#include "machine/key_codes.h"

namespace tarv::machine {

class KeyMatrix {
 public:
  void press(KeyCode code) {
    if (code < 0x80) groups_[groupOf(code)] |= bitOf(code);
  }
  void release(KeyCode code) {
    if (code < 0x80) groups_[groupOf(code)] &= static_cast<std::uint8_t>(~bitOf(code));
  }
  void releaseAll() { groups_.fill(0); }
  bool isHeld(KeyCode code) const { return code < 0x80 && (groups_[groupOf(code)] & bitOf(code)) != 0; }
  // The mask of group g (0-15); any other group reads as nothing held.
  std::uint8_t group(int g) const { return (g >= 0 && g < 16) ? groups_[static_cast<std::size_t>(g)] : 0; }
  // The keyboard BIOS shift-status byte: SHIFT, CAPS, カナ, GRPH and CTRL are the group 14
  // keys 0x70-0x74, in the same bit order.
  std::uint8_t shiftState() const { return groups_[14] & 0x1F; }

 private:
  std::array<std::uint8_t, 16> groups_{};
};

}  // namespace tarv::machine
