/*
 * Finds the two bytes a special key stores by going through a fixed table for the first row with
 * the same key code and SHIFT state. The table is also handed out whole, as a view of static data
 * that stays valid for the whole run.
 */
#include "machine/console_key_table.h"

namespace tarv::machine {

namespace {

constexpr std::uint8_t kFunctionLead = 0x80;
constexpr std::uint8_t kEditingLead = 0xFF;

// With the count fixed at 31, a row too many does not compile, while a missing one would leave a
// zero-filled row with a null label.
constexpr std::array<ConsoleSpecialKey, 31> kTable{{
    {0x62, false, {kFunctionLead, 0x20}, "F1"},
    {0x63, false, {kFunctionLead, 0x21}, "F2"},
    {0x64, false, {kFunctionLead, 0x22}, "F3"},
    {0x65, false, {kFunctionLead, 0x23}, "F4"},
    {0x66, false, {kFunctionLead, 0x24}, "F5"},
    {0x67, false, {kFunctionLead, 0x25}, "F6"},
    {0x68, false, {kFunctionLead, 0x26}, "F7"},
    {0x69, false, {kFunctionLead, 0x27}, "F8"},
    {0x6A, false, {kFunctionLead, 0x28}, "F9"},
    {0x6B, false, {kFunctionLead, 0x29}, "F10"},
    {0x62, true, {kFunctionLead, 0x2A}, "SHIFT+F1"},
    {0x63, true, {kFunctionLead, 0x2B}, "SHIFT+F2"},
    {0x64, true, {kFunctionLead, 0x2C}, "SHIFT+F3"},
    {0x65, true, {kFunctionLead, 0x2D}, "SHIFT+F4"},
    {0x66, true, {kFunctionLead, 0x2E}, "SHIFT+F5"},
    {0x67, true, {kFunctionLead, 0x2F}, "SHIFT+F6"},
    {0x68, true, {kFunctionLead, 0x30}, "SHIFT+F7"},
    {0x69, true, {kFunctionLead, 0x31}, "SHIFT+F8"},
    {0x6A, true, {kFunctionLead, 0x32}, "SHIFT+F9"},
    {0x6B, true, {kFunctionLead, 0x33}, "SHIFT+F10"},
    {key::kRollUp, false, {kEditingLead, 0x18}, "ROLL UP"},
    {key::kRollDown, false, {kEditingLead, 0x19}, "ROLL DOWN"},
    {key::kIns, false, {kEditingLead, 0x12}, "INS"},
    {key::kDel, false, {kEditingLead, 0x7F}, "DEL"},
    {key::kUp, false, {kEditingLead, 0x1E}, "UP"},
    {key::kLeft, false, {kEditingLead, 0x1D}, "LEFT"},
    {key::kRight, false, {kEditingLead, 0x1C}, "RIGHT"},
    {key::kDown, false, {kEditingLead, 0x1F}, "DOWN"},
    {key::kHomeClr, false, {kEditingLead, 0x0B}, "HOME/CLR"},
    {key::kHelp, false, {kEditingLead, 0x01}, "HELP"},
    {key::kHomeClr, true, {kEditingLead, 0x0B}, "SHIFT+HOME/CLR"},
}};

// Must agree with the shifted rows of kTable: a key accepted here without such a row would get no
// bytes while SHIFT is held.
constexpr bool hasShiftRow(KeyCode code) {
  return (code >= key::kF1 && code <= key::kF10) || code == key::kHomeClr;
}

}  // namespace

std::span<const ConsoleSpecialKey> consoleSpecialKeys() { return kTable; }

std::optional<ConsoleKeyBytes> consoleSpecialKeyBytes(KeyCode code, bool shift) {
  // SHIFT counts only for a key that has a row for it: SHIFT+F1 gives 0x80 0x2A from its shifted
  // row, SHIFT+UP gives 0xFF 0x1E from the plain one.
  const bool row = shift && hasShiftRow(code);
  for (const ConsoleSpecialKey& entry : kTable) {
    if (entry.keyCode == code && entry.shifted == row) return entry.bytes;
  }
  return std::nullopt;
}

}  // namespace tarv::machine
