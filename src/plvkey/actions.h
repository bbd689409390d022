#pragma once
// The eight actions each player binds, in key file row order, and the two players, as the
// command line names them.

#include <optional>
#include <span>
#include <string_view>

namespace tarv::plvkey {

inline constexpr int kRowCount = 8;

struct Action {
  int row;                  // 1-8: the row of each player's key table
  std::string_view name;    // English, for command lines and JSON: "time", "laser", ...
  std::string_view label;   // tarv's own label in UTF-8, without its full-width padding
  char mark;                // what marks its keys on the keyboard picture, after the player's
                            // digit: T, L, B, then arrows for the directions (v ^ > <), R
};

std::span<const Action> actions();
const Action& actionOfRow(int row);  // row 1-8

// An action named by its row number ("1"-"8"), its English name (any case) or its label;
// nothing for anything else.
std::optional<int> findActionRow(std::string_view text);

// A player named "1p", "2p", "1" or "2" (any case); nothing for anything else.
std::optional<int> findPlayer(std::string_view text);

// "1P" or "2P".
std::string_view playerName(int player);

}  // namespace tarv::plvkey
