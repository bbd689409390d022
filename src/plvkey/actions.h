#pragma once
// The actions and the two players as the command line names them, and the marks of the
// actions on the keyboard picture. The actions themselves are the tool's (state/action_names.h).

#include <optional>
#include <string_view>

namespace tarv::plvkey {

// What marks an action's keys on the keyboard picture, after the player's digit: T, L, B,
// then arrows for the directions (v ^ > <), R. Row 1-8.
char actionMark(int row);

// An action named by its row number ("1"-"8"), its English name (any case) or its label;
// nothing for anything else.
std::optional<int> findActionRow(std::string_view text);

// A player named "1p", "2p", "1" or "2" (any case); nothing for anything else.
std::optional<int> findPlayer(std::string_view text);

// "1P" or "2P".
std::string_view playerName(int player);

}  // namespace tarv::plvkey
