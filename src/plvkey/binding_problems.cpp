#include "plvkey/binding_problems.h"

#include <algorithm>
#include <array>
#include <map>

#include "machine/key_legends.h"
#include "plvkey/actions.h"
#include "plvkey/binding_keys.h"
#include "plvkey/shown_number.h"
#include "state/action_names.h"

namespace tarv::plvkey {

namespace {

Problem problemOf(ProblemKind kind, std::vector<BindingRef> bindings, std::vector<machine::KeyCode> keys,
                  float value = 0.0f) {
  Problem problem;
  problem.kind = kind;
  problem.bindings = std::move(bindings);
  problem.keys = std::move(keys);
  problem.value = value;
  return problem;
}

std::string refName(const BindingRef& ref) {
  return std::string(playerName(ref.player)) + " " + std::string(state::actionOfRow(ref.row).name);
}

// "a", "a and b", "a, b and c".
std::string joinedList(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += (i + 1 == items.size()) ? " and " : ", ";
    text += items[i];
  }
  return text;
}

// Meant for codes from BindingKeys::keys, which findKeyLegend has found. Keyless codes have no
// legend to print and go through codeList as hexadecimal.
std::string keyList(const std::vector<machine::KeyCode>& keys) {
  std::vector<std::string> names;
  for (machine::KeyCode code : keys) names.emplace_back(machine::keyLegend(code));
  return (keys.size() == 1 ? "the key " : "the keys ") + joinedList(names);
}

std::string codeList(const std::vector<machine::KeyCode>& codes) {
  std::vector<std::string> names;
  for (machine::KeyCode code : codes) names.push_back(hexCode(code));
  return joinedList(names);
}

// Keys named by the same bindings are reported together: two actions bound to the same two
// keys are one problem, not two.
void addShared(std::vector<Problem>& out, ProblemKind kind,
               const std::map<machine::KeyCode, std::vector<BindingRef>>& users,
               bool (*counts)(const std::vector<BindingRef>&)) {
  std::vector<Problem> grouped;
  for (const auto& [code, refs] : users) {
    if (!counts(refs)) continue;
    auto same = std::find_if(grouped.begin(), grouped.end(),
                             [&](const Problem& p) { return p.bindings == refs; });
    if (same != grouped.end()) {
      same->keys.push_back(code);
    } else {
      grouped.push_back(problemOf(kind, refs, {code}));
    }
  }
  out.insert(out.end(), grouped.begin(), grouped.end());
}

// The keys of a binding that no host key reaches in the emulator, and what to choose
// instead where the host key a PC-9801 keyboard has for one plays another key there.
void addUnreachable(std::vector<Problem>& out, const BindingRef& ref, const BindingKeys& keys,
                    const EmulatorReach& reach) {
  Problem problem = problemOf(ProblemKind::kUnreachable, {ref}, {});
  problem.emulator = reach.emulator();
  std::vector<std::string> instead;
  for (const machine::KeyCode code : keys.keys) {
    if (reach.reaches(code)) continue;
    problem.keys.push_back(code);
    const std::optional<EmulatorReach::Instead> other = reach.insteadFor(code);
    if (other && other->sends) {
      instead.push_back(std::string(machine::keyLegend(*other->sends)) + " (" + other->hostKey + " plays it there)");
    } else if (other) {
      instead.push_back("a key " + reach.emulator() + " sends (" + other->hostKey + " plays nothing there)");
    }
  }
  if (problem.keys.empty()) return;
  if (!instead.empty()) problem.instead = "choose " + joinedList(instead) + " instead";
  out.push_back(problem);
}

}  // namespace

const keyfile::KeyBinding& bindingAt(const keyfile::KeyFileContents& contents, const BindingRef& ref) {
  // Rows count from 1, the tables from 0. The row must be in 1 to kActionCount, as row 0 would
  // wrap to a huge index. Any player other than 1 selects player2.
  return (ref.player == 1 ? contents.player1 : contents.player2)[static_cast<std::size_t>(ref.row - 1)];
}

keyfile::KeyBinding& bindingAt(keyfile::KeyFileContents& contents, const BindingRef& ref) {
  return (ref.player == 1 ? contents.player1 : contents.player2)[static_cast<std::size_t>(ref.row - 1)];
}

std::vector<Problem> findProblems(const keyfile::KeyFileContents& contents, const EmulatorReach* reach) {
  std::vector<Problem> out;
  std::array<std::map<machine::KeyCode, std::vector<BindingRef>>, 2> usersByPlayer;
  std::map<machine::KeyCode, std::vector<BindingRef>> usersOfBoth;
  for (int player = 1; player <= 2; ++player) {
    for (int row = 1; row <= state::kActionCount; ++row) {
      const BindingRef ref{player, row};
      const keyfile::KeyBinding& binding = bindingAt(contents, ref);
      const BindingKeys keys = bindingKeys(binding);
      if (!keys.wholeGroup) out.push_back(problemOf(ProblemKind::kNotAGroup, {ref}, {}, binding.group));
      if (!keys.wholeMask) out.push_back(problemOf(ProblemKind::kNotAMask, {ref}, {}, binding.mask));
      if (!keys.wellFormed()) continue;
      if (keys.mask == 0) out.push_back(problemOf(ProblemKind::kNoKey, {ref}, {}));
      if (!keys.keyless.empty()) out.push_back(problemOf(ProblemKind::kKeylessBits, {ref}, keys.keyless));
      if (reach) addUnreachable(out, ref, keys, *reach);
      for (machine::KeyCode code : keys.keys) {
        usersByPlayer[static_cast<std::size_t>(player - 1)][code].push_back(ref);
        usersOfBoth[code].push_back(ref);
      }
    }
  }
  // One map per player keeps the report in player order; within it, key code order.
  for (const auto& users : usersByPlayer) {
    addShared(out, ProblemKind::kSharedKey, users,
              [](const std::vector<BindingRef>& refs) { return refs.size() > 1; });
  }
  addShared(out, ProblemKind::kBothPlayers, usersOfBoth, [](const std::vector<BindingRef>& refs) {
    return refs.front().player == 1 && refs.back().player == 2;
  });
  return out;
}

bool hasProblems(const std::vector<Problem>& found) {
  // An empty list gives false, and so does one that holds nothing but notes.
  return std::any_of(found.begin(), found.end(), [](const Problem& p) { return !p.isNote(); });
}

std::string describeProblem(const Problem& problem) {
  std::vector<std::string> names;
  for (const BindingRef& ref : problem.bindings) names.push_back(refName(ref));
  const std::string who = joinedList(names);
  switch (problem.kind) {
    case ProblemKind::kNotAGroup:
      return who + ": the group " + shownNumber(problem.value) +
             " is not a key group (a whole number from 0 to 15)";
    case ProblemKind::kNotAMask:
      return who + ": the mask " + shownNumber(problem.value) +
             " is not a key mask (a whole number from 0 to 255)";
    case ProblemKind::kNoKey:
      return who + ": no key (the mask is 0)";
    case ProblemKind::kKeylessBits:
      return who + ": the mask names key code" + (problem.keys.size() > 1 ? "s " : " ") +
             codeList(problem.keys) + ", where the keyboard has no key";
    case ProblemKind::kSharedKey:
      return who + " share " + keyList(problem.keys);
    case ProblemKind::kBothPlayers:
      return who + " share " + keyList(problem.keys) + " between the two players";
    case ProblemKind::kUnreachable:
      return who + ": no key reaches " + keyList(problem.keys) + " in " + problem.emulator +
             (problem.instead.empty() ? "" : "; " + problem.instead);
  }
  return who;
}

std::string_view problemKindName(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::kNotAGroup: return "not-a-group";
    case ProblemKind::kNotAMask: return "not-a-mask";
    case ProblemKind::kNoKey: return "no-key";
    case ProblemKind::kKeylessBits: return "keyless-bits";
    case ProblemKind::kSharedKey: return "shared-key";
    case ProblemKind::kBothPlayers: return "both-players";
    case ProblemKind::kUnreachable: return "unreachable";
  }
  return "unknown";
}

}  // namespace tarv::plvkey
