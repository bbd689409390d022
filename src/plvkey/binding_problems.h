#pragma once
// What is wrong with a key file's bindings: numbers that are no group or mask, bindings that
// name no key, and keys that one player has bound to two actions. A key that both players
// use is only noted: the game may allow it, and it is the users' call.

#include <string>
#include <vector>

#include "keyfile/key_bindings.h"
#include "machine/key_codes.h"
#include "plvkey/emulator_reach.h"

namespace tarv::plvkey {

struct BindingRef {
  int player;  // 1 or 2
  int row;     // 1-8
  friend bool operator==(const BindingRef&, const BindingRef&) = default;
};

enum class ProblemKind {
  kNotAGroup,     // the group is not a whole number 0-15
  kNotAMask,      // the mask is not a whole number 0-255
  kNoKey,         // the mask is 0: the action has no key
  kKeylessBits,   // some mask bits stand for codes that belong to no key
  kSharedKey,     // one player bound the same key(s) to two or more actions
  kBothPlayers,   // a note, not a problem: both players bound the same key(s)
  kUnreachable,   // no key of the host reaches the bound key(s) in the player's emulator
};

struct Problem {
  ProblemKind kind = ProblemKind::kNoKey;
  std::vector<BindingRef> bindings;     // the bindings concerned, in player and row order
  std::vector<machine::KeyCode> keys;   // the shared keys, or the keyless codes
  float value = 0.0f;                   // the odd number, for kNotAGroup and kNotAMask
  // kUnreachable: the emulator's name, and what to choose instead, where something can be
  // ("Print Screen plays f·1 there").
  std::string emulator;
  std::string instead;

  bool isNote() const { return kind == ProblemKind::kBothPlayers; }
};

// Every problem and note, those of single bindings first (1P rows 1-8, then 2P), then the
// shared keys in key code order; with `reach`, the keys the emulator's keymap reaches with no
// host key, with the single bindings.
std::vector<Problem> findProblems(const keyfile::KeyFileContents& contents, const EmulatorReach* reach = nullptr);

bool hasProblems(const std::vector<Problem>& found);

// One line of UTF-8 for a person: "1P laser and 1P bomb share the key X".
std::string describeProblem(const Problem& problem);

// The stable name of a kind, for JSON: "not-a-group", "shared-key", ...
std::string_view problemKindName(ProblemKind kind);

const keyfile::KeyBinding& bindingAt(const keyfile::KeyFileContents& contents, const BindingRef& ref);
keyfile::KeyBinding& bindingAt(keyfile::KeyFileContents& contents, const BindingRef& ref);

}  // namespace tarv::plvkey
