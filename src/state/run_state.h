#pragma once
// The state that lives for the whole run: both players' key tables and the key file's
// spacer, the eight action labels, the selection cursor and the redraw flag. The program
// flow owns it; the key file load and save fill and write the tables, the selection screen
// moves the cursor, and each capture replaces one table row.

#include <array>
#include <string>
#include <string_view>

#include "encoding/text_encoding.h"
#include "keyfile/key_bindings.h"

namespace tarv::state {

inline constexpr int kPlayerCount = 2;
inline constexpr int kActionCount = keyfile::kRowsPerTable;

// Row n (1-based) labels the action bound by row n of each player's key table. Each label
// is eight bytes of Shift-JIS; its full-width spaces belong to it and are drawn.
using ActionNames = std::array<std::string, kActionCount>;

// The highlighted cell of the selection screen: player column 1 (1P) or 2 (2P), row 1-8.
// Within one pass of the selection screen the values may stand one beyond either end until
// they are wrapped.
struct Cursor {
  int playerColumn = 1;
  int row = 1;
};

// The screen column of a player column's cells. The column and the player mark are always
// worked out from the player column, never kept beside it.
constexpr int screenColumnOf(int playerColumn) { return playerColumn == 1 ? 20 : 40; }
constexpr int screenColumnOf(const Cursor& cursor) { return screenColumnOf(cursor.playerColumn); }

// The player mark that names the cursor's player on the capture screen: "１" or "２".
inline const std::string& playerMarkOf(const Cursor& cursor) {
  static const std::string kOne = encoding::sjis("１");
  static const std::string kTwo = encoding::sjis("２");
  return cursor.playerColumn == 1 ? kOne : kTwo;
}

struct RunState {
  keyfile::KeyFileContents keys;  // 1P table, spacer, 2P table
  ActionNames actionNames;
  Cursor cursor;
  bool redrawFlag = false;
};

// The key table of a player column (1 or 2).
inline keyfile::PlayerKeyTable& tableOf(keyfile::KeyFileContents& keys, int playerColumn) {
  return playerColumn == 1 ? keys.player1 : keys.player2;
}

// The label of a row (1-8).
inline const std::string& labelOf(const ActionNames& names, int row) {
  return names[static_cast<std::size_t>(row - 1)];
}

}  // namespace tarv::state
