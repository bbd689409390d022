#include "plvkey/actions.h"

#include <string>

namespace tarv::plvkey {

namespace {

constexpr Action kActions[kRowCount] = {
    {1, "time", "タイム", 'T'}, {2, "laser", "レーザー", 'L'}, {3, "bomb", "ＢＯＭ", 'B'},
    {4, "down", "下", 'v'},      {5, "up", "上", '^'},             {6, "right", "右", '>'},
    {7, "left", "左", '<'},      {8, "rotate", "回転", 'R'},
};

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

std::span<const Action> actions() { return kActions; }

const Action& actionOfRow(int row) { return kActions[row - 1]; }

std::optional<int> findActionRow(std::string_view text) {
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '8') return text[0] - '0';
  const std::string wanted = lowerAscii(text);
  for (const Action& action : kActions) {
    if (wanted == action.name || text == action.label) return action.row;
  }
  return std::nullopt;
}

std::optional<int> findPlayer(std::string_view text) {
  const std::string wanted = lowerAscii(text);
  if (wanted == "1p" || wanted == "1") return 1;
  if (wanted == "2p" || wanted == "2") return 2;
  return std::nullopt;
}

std::string_view playerName(int player) { return player == 1 ? "1P" : "2P"; }

}  // namespace tarv::plvkey
