#pragma once
// The console's special-key table as this system loads it at keyboard start-up: which two
// bytes the PC-9801 console puts in its key buffer for a function or editing key. Every entry
// of the console's table holds just these two bytes (the rest of each entry is zero), so no
// key carries a text of its own. pollKey turns these pairs back into key strings; a host's
// input decoder uses the same table to know what a press of each key stores.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "machine/key_codes.h"

namespace tarv::machine {

using ConsoleKeyBytes = std::array<std::uint8_t, 2>;

struct ConsoleSpecialKey {
  KeyCode keyCode;
  bool shifted;           // the SHIFT row of the key (F1-F10 and HOME/CLR have one)
  ConsoleKeyBytes bytes;  // what the console stores for it
  const char* label;      // for messages
};

// All 31 rows in the console's own order: F1-F10, SHIFT+F1-F10, then ROLL UP, ROLL DOWN,
// INS, DEL, up, left, right, down, HOME/CLR, HELP, SHIFT+HOME/CLR.
std::span<const ConsoleSpecialKey> consoleSpecialKeys();

// The two bytes a press of `code` stores, with SHIFT held or not; nothing for a key that is
// not in the table. The editing keys other than HOME/CLR have no SHIFT row: with SHIFT held
// they store the same bytes as without.
std::optional<ConsoleKeyBytes> consoleSpecialKeyBytes(KeyCode code, bool shift);

}  // namespace tarv::machine
