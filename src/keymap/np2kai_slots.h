#pragma once
// NP2kai's keys between its host table and the PC-9801: each host key it knows gives a slot
// (the PC-9801 key it names, 0x00-0x7F, and 0x90 / 0x91 for the two user keys), and each slot
// sends a list of PC-9801 keys, which key.txt, the player's file, may change. Both of its
// ports, SDL and GTK, send through these slots the same way.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "keymap/config/np2kai_key_txt.h"
#include "keymap/keymap.h"

namespace tarv::keymap {

using Np2kaiSlot = std::uint16_t;
inline constexpr Np2kaiSlot kNp2kaiUserKey1 = config::kNp2kaiUserKey1;
inline constexpr Np2kaiSlot kNp2kaiUserKey2 = config::kNp2kaiUserKey2;
inline constexpr std::size_t kNp2kaiSlotCount = 0x92;

// The lists key.txt gives slots, a later line for a slot replacing an earlier one; a slot key.txt
// does not name sends itself (the user keys send nothing).
class Np2kaiSlotLists {
 public:
  // `codes`: the PC-9801 keys of the line, as key.txt keeps them; none disables the slot.
  void set(Np2kaiSlot slot, const std::vector<std::uint8_t>& codes);
  // The PC-9801 keys `slot` sends: the codes NP2kai's keyboard gets through (right Shift's own
  // code 0x7D as SHIFT; the Windows keys' 0x77-0x79 and what else lies above 0x74 not at all).
  Pc98Keys sent(Np2kaiSlot slot) const;

 private:
  std::array<std::optional<std::vector<std::uint8_t>>, kNp2kaiSlotCount> lists_{};
};

}  // namespace tarv::keymap
