#pragma once
// Which keys of the host's keyboard play each PC-9801 key in the player's emulator: the
// keymap asked the other way round, key by key of the host layout, as plvkey shows and checks
// the bindings with it. A key reaches a PC-9801 key when, pressed alone (no Shift, Num Lock
// on), the emulator sends that key for it.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "keymap/host_layout.h"
#include "keymap/keymap.h"
#include "machine/key_codes.h"

namespace tarv::plvkey {

class EmulatorReach {
 public:
  // `description`: the line saying which emulator and why ("keys as np2kai sends them (...)").
  EmulatorReach(std::string emulator, std::string description, const keymap::Keymap& keymap,
                const keymap::HostLayout& layout);

  const std::string& emulator() const { return emulator_; }
  const std::string& description() const { return description_; }
  // The host keys that play `code` there, by their labels ("[", "F11", "KP 0"), in the
  // order of their places; none when no key reaches it.
  const std::vector<std::string>& hostKeysFor(machine::KeyCode code) const;
  bool reaches(machine::KeyCode code) const { return !hostKeysFor(code).empty(); }

  // For a key no host key reaches there: the key a PC-9801 keyboard laid over the host's
  // has for it, and what the emulator sends for that key instead (nothing when it sends
  // none, or several keys).
  struct Instead {
    std::string hostKey;
    std::optional<machine::KeyCode> sends;
  };
  std::optional<Instead> insteadFor(machine::KeyCode code) const;

 private:
  std::string emulator_;
  std::string description_;
  std::array<std::vector<std::string>, 0x80> hostKeys_{};
  std::array<std::optional<Instead>, 0x80> instead_{};
};

}  // namespace tarv::plvkey
