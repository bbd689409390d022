#include "plvkey/emulator_reach.h"

#include <algorithm>

#include "keymap/host_key_names.h"

namespace tarv::plvkey {

EmulatorReach::EmulatorReach(std::string emulator, std::string description, const keymap::Keymap& keymap,
                             const keymap::HostLayout& layout)
    : emulator_(std::move(emulator)), description_(std::move(description)) {
  const keymap::HostKeyState alone{};
  for (const keymap::Place place : layout.places()) {
    const keymap::HostKey key = layout.keyAt(place);
    const std::string label = keymap::hostKeyLabel(key);
    for (const machine::KeyCode code : keymap.pc98KeysFor(key, alone)) {
      std::vector<std::string>& keys = hostKeys_[code];
      if (std::find(keys.begin(), keys.end(), label) == keys.end()) keys.push_back(label);
    }
  }
  // What a player would press for each key on a PC-9801 keyboard laid over this one, and what
  // the emulator sends for it.
  for (const keymap::Place place : layout.places()) {
    const keymap::HostKey key = layout.keyAt(place);
    const machine::KeyCode pc98 = keymap::pc98Keymap().pc98KeyFor(key, alone);
    if (pc98 >= 0x80 || !hostKeys_[pc98].empty() || instead_[pc98]) continue;
    const keymap::Pc98Keys sent = keymap.pc98KeysFor(key, alone);
    instead_[pc98] = Instead{keymap::hostKeyLabel(key), sent.size() == 1 ? std::optional(sent.last()) : std::nullopt};
  }
}

const std::vector<std::string>& EmulatorReach::hostKeysFor(machine::KeyCode code) const {
  static const std::vector<std::string> kNone;
  return code < hostKeys_.size() ? hostKeys_[code] : kNone;
}

std::optional<EmulatorReach::Instead> EmulatorReach::insteadFor(machine::KeyCode code) const {
  if (code >= instead_.size() || reaches(code)) return std::nullopt;
  return instead_[code];
}

}  // namespace tarv::plvkey
