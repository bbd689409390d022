#include "plvkey/actions.h"

#include <string>

#include "encoding/ascii_case.h"
#include "state/action_names.h"

namespace tarv::plvkey {

namespace {

// Indexed by row - 1, so row 4 gives 'v'. The extra element holds the literal's terminating null;
// a new action needs its mark added here.
constexpr char kMarks[state::kActionCount + 1] = "TLBv^><R";

}  // namespace

char actionMark(int row) { return kMarks[row - 1]; }

std::optional<int> findActionRow(std::string_view text) {
  if (text.size() == 1 && text[0] >= '1' && text[0] < '1' + state::kActionCount) return text[0] - '0';
  const std::string wanted = encoding::asciiLowerCased(text);
  for (const state::Action& action : state::actions()) {
    if (wanted == action.name || text == action.label) return action.row;
  }
  return std::nullopt;
}

std::optional<int> findPlayer(std::string_view text) {
  const std::string wanted = encoding::asciiLowerCased(text);
  if (wanted == "1p" || wanted == "1") return 1;
  if (wanted == "2p" || wanted == "2") return 2;
  return std::nullopt;
}

std::string_view playerName(int player) { return player == 1 ? "1P" : "2P"; }

}  // namespace tarv::plvkey
