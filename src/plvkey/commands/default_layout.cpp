/*
 * Builds both players' tables from key names instead of raw numbers. tableOf looks up each name
 * and stores the key's group and bit as floats, the form in which a KeyBinding holds them.
 */
#include "plvkey/commands/default_layout.h"

#include <array>
#include <string_view>

#include "machine/key_codes.h"
#include "machine/key_legends.h"

namespace tarv::plvkey::commands {

namespace {

// Rows in action order: time, laser, bomb, down, up, right, left, rotate.
constexpr std::array<std::string_view, keyfile::kRowsPerTable> kPlayer1 = {"Q", "Z", "X", "S", "W", "D", "A", "C"};
constexpr std::array<std::string_view, keyfile::kRowsPerTable> kPlayer2 = {"KP 0", "KP 1", "KP 2", "↓", "↑", "→", "←", "KP 3"};

keyfile::PlayerKeyTable tableOf(const std::array<std::string_view, keyfile::kRowsPerTable>& keys) {
  keyfile::PlayerKeyTable table{};
  for (std::size_t row = 0; row < keys.size(); ++row) {
    // Each entry must be a name that findKeyByName knows: value() throws when there is no result,
    // so a misspelt name stops the layout from being built.
    const machine::KeyCode code = machine::findKeyByName(keys[row]).value();
    table[row].group = static_cast<float>(machine::groupOf(code));
    // Each action gets a single key, so the mask is that key's bit alone.
    table[row].mask = static_cast<float>(machine::bitOf(code));
  }
  return table;
}

}  // namespace

keyfile::KeyFileContents defaultLayout() {
  keyfile::KeyFileContents contents;
  contents.player1 = tableOf(kPlayer1);
  contents.spacer = 0.0f;
  contents.player2 = tableOf(kPlayer2);
  return contents;
}

}  // namespace tarv::plvkey::commands
