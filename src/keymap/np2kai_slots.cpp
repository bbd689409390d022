#include "keymap/np2kai_slots.h"

namespace tarv::keymap {

namespace {

constexpr std::uint8_t kRightShift = 0x7D;
constexpr std::uint8_t kShift = 0x70;
constexpr std::uint8_t kHighestSent = 0x74;  // CTRL: NP2kai's keyboard drops what lies above

}  // namespace

void Np2kaiSlotLists::set(Np2kaiSlot slot, const std::vector<std::uint8_t>& codes) {
  if (slot < lists_.size()) lists_[slot] = codes;
}

Pc98Keys Np2kaiSlotLists::sent(Np2kaiSlot slot) const {
  if (slot >= lists_.size()) return {};
  Pc98Keys keys;
  const auto send = [&keys](std::uint8_t code) {
    if (code == kRightShift) code = kShift;
    if (code <= kHighestSent) keys.add(code);
  };
  if (lists_[slot]) {
    for (const std::uint8_t code : *lists_[slot]) send(code);
  } else if (slot < 0x80) {
    send(static_cast<std::uint8_t>(slot));
  }
  return keys;
}

}  // namespace tarv::keymap
