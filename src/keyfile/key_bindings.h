#pragma once
// What the key file holds: both players' bindings and the spacer of its ninth line.

#include <array>

namespace tarv::keyfile {

// One stored key: its key group and key mask, single-precision like every number the key
// file holds. A capture stores whole numbers; a loaded file may hold any number.
struct KeyBinding {
  float group = 0.0f;
  float mask = 0.0f;
};

// Each player's table has a row for each of the eight actions.
inline constexpr int kRowsPerTable = 8;

// Row n (0-based here) binds the action of action label n.
using PlayerKeyTable = std::array<KeyBinding, kRowsPerTable>;

struct KeyFileContents {
  PlayerKeyTable player1{};
  float spacer = 0.0f;
  PlayerKeyTable player2{};
};

}  // namespace tarv::keyfile
