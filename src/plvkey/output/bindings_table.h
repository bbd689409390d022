#pragma once
// The table that `plvkey show` prints: both players' bindings by action, with the keys they
// name, their numbers as the file holds them, the spacer, then the problems and notes.

#include <string>
#include <vector>

#include "keyfile/key_bindings.h"
#include "plvkey/binding_keys.h"
#include "plvkey/binding_problems.h"
#include "plvkey/emulator_reach.h"

namespace tarv::plvkey::output {

// `fileName` is shown as given, made safe for a terminal. UTF-8, lines ended by LF. With
// `reach`, a second table says which keys to press for each binding in the player's emulator.
std::string bindingsTable(std::string_view fileName, const keyfile::KeyFileContents& contents,
                          const std::vector<Problem>& problems, const EmulatorReach* reach = nullptr);

// The host keys to press for a binding's keys in the emulator, "Left Shift + Z" (each key's
// first), "(no key)" for a key none reaches there; "" for a binding that names no key.
std::string hostKeysToPress(const BindingKeys& keys, const EmulatorReach& reach);

// The problems and notes alone, one "  line" each under a heading; empty when there are none.
std::string problemList(const std::vector<Problem>& problems);

}  // namespace tarv::plvkey::output
