#pragma once
// NP2kai's key.txt, which both its ports read at start and at every reset of the emulated
// machine: each line gives a slot (the key a port's table sends for a host key) the PC-9801
// keys to send instead. The first TAB of a line, else its first `=`, parts the slot from the
// keys; the slot's name ends at its first space, the keys are parted by spaces only, names
// are compared without ASCII case, a name NP2kai does not know is skipped, and a later line
// for the same slot replaces the earlier.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "keymap/config/config_problems.h"

namespace tarv::keymap::config {

// The code of a key name of key.txt ("ESC", "[EQU]", "RSHIFT" is 0x7D); nothing for
// another name. userkey1 and userkey2 name slots, not keys: see KeyTxtLine.
std::optional<std::uint8_t> np2kaiKeyNamed(std::string_view name);

inline constexpr std::uint16_t kNp2kaiUserKey1 = 0x90;
inline constexpr std::uint16_t kNp2kaiUserKey2 = 0x91;

struct KeyTxtLine {
  std::size_t line;
  std::uint16_t slot;                // 0x00-0x7F, or kNp2kaiUserKey1/2
  std::vector<std::uint8_t> codes;  // as NP2kai keeps them: the first 3 (15 for a userkey);
                                     // none: the slot's keys are disabled
};

// The lines that remap a slot, in file order.
std::vector<KeyTxtLine> readKeyTxt(std::string_view text, ConfigProblems& problems);

}  // namespace tarv::keymap::config
