/*
 * Works out what to write on each bound key. It first collects the bindings that name each key
 * code, since a conflict shows only after both players have been read; then each code gets one
 * mark, and the problems are sorted into two lists. Marks come from `contents` and those lists
 * from `problems`, so both must describe the same file.
 */
#include "plvkey/picture/keyboard_marks.h"

#include "plvkey/actions.h"
#include "plvkey/binding_keys.h"
#include "state/action_names.h"

namespace tarv::plvkey::picture {

namespace {

// "1T": the player's digit and the action's mark.
std::string markOf(const BindingRef& ref) {
  // Adding to '0' gives the right character only for a player number of one digit.
  return std::string(1, static_cast<char>('0' + ref.player)) + actionMark(ref.row);
}

}  // namespace

KeyboardMarks keyboardMarks(const keyfile::KeyFileContents& contents, const std::vector<Problem>& problems) {
  KeyboardMarks marks;
  std::map<machine::KeyCode, std::vector<BindingRef>> users;
  for (int player = 1; player <= 2; ++player) {
    for (int row = 1; row <= state::kActionCount; ++row) {
      const BindingRef ref{player, row};
      const BindingKeys keys = bindingKeys(bindingAt(contents, ref));
      for (machine::KeyCode code : keys.keys) users[code].push_back(ref);
      if (keys.keys.size() > 1) {
        marks.severalKeys.push_back(std::string(playerName(player)) + " " + std::string(state::actionOfRow(row).name) +
                                    " (" + markOf(ref) + "): " + bindingLegends(keys));
      }
    }
  }
  // An entry comes into being when a binding is pushed onto it, so `refs` is never empty and
  // front() is valid.
  for (const auto& [code, refs] : users) {
    if (refs.size() > 1) {
      marks.keys[code] = KeyMark{std::string(kConflictMark), Ink::kConflict};
    } else {
      marks.keys[code] = KeyMark{markOf(refs.front()), refs.front().player == 1 ? Ink::kPlayer1 : Ink::kPlayer2};
    }
  }
  for (const Problem& problem : problems) {
    // Notes are not left out: any kind other than these two ends up in `offPicture`.
    const bool shared = problem.kind == ProblemKind::kSharedKey || problem.kind == ProblemKind::kBothPlayers;
    (shared ? marks.shared : marks.offPicture).push_back(describeProblem(problem));
  }
  return marks;
}

const KeyMark* markOn(const KeyboardMarks& marks, machine::KeyCode code) {
  const auto found = marks.keys.find(code);
  return found == marks.keys.end() ? nullptr : &found->second;
}

}  // namespace tarv::plvkey::picture
