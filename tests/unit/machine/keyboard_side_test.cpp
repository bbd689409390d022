// The keyboard side on its own: what each make does to the buffer, the trap switches and the
// requests, with no platform above it.
#include "machine/keyboard_side.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/keystrokes.h"

namespace tarv::machine {
namespace {

using namespace tarv::testing::keystrokes;

// Copies the bytes in the order they were stored, reading by index so that the buffer keeps them.
std::vector<std::uint8_t> buffered(const KeyboardSide& side) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < side.buffer().size(); ++i) out.push_back(side.buffer().at(i));
  return out;
}

// Trap numbers start at 1 and run up to kTrapCount itself. The result is in ascending order,
// whatever order the keys came in, and the expected lists must be written that way.
std::vector<int> pressedTraps(const KeyboardSide& side) {
  std::vector<int> out;
  for (int n = 1; n <= kTrapCount; ++n) {
    if (side.trap(n).pressed) out.push_back(n);
  }
  return out;
}

// One run of keys and the state it must leave behind. `setup` may be null, and `buffered` holds
// what remains at the end, so a key that was taken out does not appear in it.
struct SideCase {
  const char* why;
  std::function<void(KeyboardSide&)> setup;
  std::vector<Keystroke> keys;
  std::vector<std::uint8_t> buffered;
  std::vector<int> pressed;
  // The same flag serves both ways: with no pause standing it asks for one, and while one stands
  // it asks for its end.
  bool pauseRequest;
  bool echoRequest;
};

// Switches the trap on but gives it no key. Traps 15 to 25 also need defineUserTrapKey before they
// can match.
void on(KeyboardSide& s, int trap) { s.trap(trap).on = true; }

// Delivers each case's keys to a fresh keyboard side, with the pause standing or not, and
// checks what was buffered, pressed and requested, and that the recorded flag goes with
// every record and only with one.
void runCases(const std::vector<SideCase>& cases, bool pauseStands) {
  for (const SideCase& c : cases) {
    SCOPED_TRACE(c.why);
    KeyboardSide side;
    side.pauseOn = pauseStands;
    if (c.setup) c.setup(side);
    for (const Keystroke& k : c.keys) {
      const std::size_t before = side.buffer().size();
      const bool stored = side.deliver(k);
      // A trapped F1 leaves the size as it was, so deliver must return false for it although the
      // key had an effect.
      EXPECT_EQ(stored, side.buffer().size() > before) << "deliver says whether the keystroke stored bytes";
    }
    EXPECT_EQ(buffered(side), c.buffered);
    EXPECT_EQ(pressedTraps(side), c.pressed);
    EXPECT_EQ(side.pauseRequest, c.pauseRequest);
    EXPECT_EQ(side.echoSwitchRequest, c.echoRequest);
    const bool anything = !c.pressed.empty() || c.pauseRequest || c.echoRequest;
    // Read once, after the last key, so a record made early must survive later keys. In the user
    // key case the first key presses trap 15 and the last one merely stores 'A'.
    EXPECT_EQ(side.takeRecorded(), anything) << "the recorded flag goes with every record, and only with one";
    EXPECT_FALSE(side.takeRecorded()) << "reading the recorded flag clears it";
  }
}

// With no pause standing, a key that matches a trap that is on goes to the trap and not to the
// buffer. Fixed traps ignore SHIFT and CTRL, while user traps compare the shift status exactly:
// trap 15 on A with status 0 takes 'a' and leaves 'A'.
TEST(KeyboardSide, EachMakeIsStoredTrappedOrTakenOut) {
  // In the arrow case only 12 and 14 are on, so left and down are taken and the bytes of up and
  // right stay. The case of a user trap without a defined key writes userKey directly, going round
  // defineUserTrapKey, to show that a key code alone is not enough to match.
  const std::vector<SideCase> cases = {
      {"an ordinary key is stored", nullptr, {kAKey.press()}, {'a'}, {}, false, false},
      {"a break stores nothing", nullptr, {kAKey.press(), up(key::kA)}, {'a'}, {}, false, false},
      {"STOP stores nothing, and does nothing while trap 30 is off", nullptr, {kStopKey.press()}, {}, {}, false, false},
      {"STOP presses trap 30 once it is on", [](KeyboardSide& s) { on(s, 30); }, {kStopKey.press()}, {}, {30}, false, false},
      {"STOP twice is one press", [](KeyboardSide& s) { on(s, 30); }, {kStopKey.press(), up(key::kStop), kStopKey.press()}, {}, {30}, false, false},
      {"F1 is stored while trap 1 is off", nullptr, {special(key::kF1)}, {0x80, 0x20}, {}, false, false},
      {"F1 is taken out by trap 1", [](KeyboardSide& s) { on(s, 1); }, {special(key::kF1)}, {}, {1}, false, false},
      {"SHIFT+F1 folds onto trap 1", [](KeyboardSide& s) { on(s, 1); },
       {down(key::kShift), special(key::kF1, true)}, {}, {1}, false, false},
      {"CTRL+F10 folds onto trap 10", [](KeyboardSide& s) { on(s, 10); },
       {down(key::kCtrl), special(key::kF10)}, {}, {10}, false, false},
      {"the arrows are traps 11-14 in the order up, left, right, down",
       [](KeyboardSide& s) { on(s, 12); on(s, 14); },
       {special(key::kUp), special(key::kLeft), special(key::kRight), special(key::kDown)},
       {0xFF, 0x1E, 0xFF, 0x1C}, {12, 14}, false, false},
      {"HELP is trap 31", [](KeyboardSide& s) { on(s, 31); }, {special(key::kHelp)}, {}, {31}, false, false},
      {"a user key matches its key code with its exact shift status",
       [](KeyboardSide& s) { s.defineUserTrapKey(15, key::kA, 0); on(s, 15); },
       {kAKey.press(), down(key::kShift), text(key::kA, 'A')}, {'A'}, {15}, false, false},
      {"a user key defined with SHIFT does not match the bare key",
       [](KeyboardSide& s) { s.defineUserTrapKey(25, key::kA, shift::kShift); on(s, 25); },
       {kAKey.press()}, {'a'}, {}, false, false},
      {"the first trap that is on wins: trap 1 is off, user trap 16 on F1 takes it",
       [](KeyboardSide& s) { s.defineUserTrapKey(16, key::kF1, 0); on(s, 16); },
       {special(key::kF1)}, {}, {16}, false, false},
      {"a fixed trap comes before a user trap on the same key",
       [](KeyboardSide& s) { s.defineUserTrapKey(16, key::kF1, 0); on(s, 16); on(s, 1); },
       {special(key::kF1)}, {}, {1}, false, false},
      {"a user trap whose key is not defined matches nothing",
       [](KeyboardSide& s) { s.trap(15).userKey = key::kA; on(s, 15); }, {kAKey.press()}, {'a'}, {}, false, false},
      {"text with no key of its own never matches a user trap",
       [](KeyboardSide& s) { s.defineUserTrapKey(15, key::kNone, 0); on(s, 15); },
       {text(key::kNone, 0x82, 0xA0)}, {0x82, 0xA0}, {}, false, false},
      {"a defined user trap that is not switched on takes nothing", [](KeyboardSide& s) { s.defineUserTrapKey(15, key::kA, 0); },
       {kAKey.press()}, {'a'}, {}, false, false},
      {"CTRL+S is taken out and requests the pause", nullptr, {down(key::kCtrl), kCtrlSKey.press()}, {}, {}, true, false},
      {"CTRL+GRPH+S is taken out with no effect", nullptr, {down(key::kCtrl), down(key::kGrph), kCtrlSKey.press()}, {}, {}, false, false},
      {"S without CTRL is an ordinary key", nullptr, {kSKey.press()}, {'s'}, {}, false, false},
      {"CTRL+COPY requests the echo switch and stays for the console", nullptr,
       {down(key::kCtrl), text(key::kCopy, 0x10)}, {0x10}, {}, false, true},
      {"COPY alone is no echo switch", nullptr, {down(key::kCopy)}, {}, {}, false, false},
  };
  runCases(cases, false);
}

// A standing pause changes what keys do: F1 no longer presses its trap even when that is on, while
// STOP still presses trap 30. CTRL+COPY makes both requests at once.
TEST(KeyboardSide, PauseRulesWhileThePauseStands) {
  // CAPS, カナ, GRPH, CTRL and SHIFT are given a 0x00 byte here so that the buffer shows whether
  // they were taken out or left. Without bytes both outcomes would look the same.
  const std::vector<SideCase> cases = {
      {"INS is taken out, the pause goes on", nullptr, {special(key::kIns)}, {}, {}, false, false},
      {"CAPS, カナ and GRPH are taken out, the pause goes on", nullptr,
       {text(key::kCaps, 0x00), text(key::kKana, 0x00), text(key::kGrph, 0x00)}, {}, {}, false, false},
      {"CTRL and SHIFT stay in the buffer, the pause goes on", nullptr,
       {text(key::kCtrl, 0x00), text(key::kShift, 0x00)}, {0x00, 0x00}, {}, false, false},
      {"CTRL+S is taken out, the pause goes on", nullptr, {down(key::kCtrl), kCtrlSKey.press()}, {}, {}, false, false},
      {"any other key is taken out and ends the pause", nullptr, {kAKey.press()}, {}, {}, true, false},
      {"a key with no bytes ends the pause too", nullptr, {down(key::kCopy)}, {}, {}, true, false},
      {"STOP ends the pause and presses trap 30 when it is on", [](KeyboardSide& s) { on(s, 30); },
       {kStopKey.press()}, {}, {30}, true, false},
      {"STOP ends the pause also while trap 30 is off", nullptr, {kStopKey.press()}, {}, {}, true, false},
      {"a trap key ends the pause like any other key and presses no trap", [](KeyboardSide& s) { on(s, 1); },
       {special(key::kF1)}, {}, {}, true, false},
      {"CTRL+COPY requests the echo switch, and ends the pause as any other key", nullptr,
       {down(key::kCtrl), text(key::kCopy, 0x10)}, {}, {}, true, true},
      {"COPY alone only ends the pause", nullptr, {text(key::kCopy, 0x10)}, {}, {}, true, false},
  };
  runCases(cases, true);
}

// The matrix records which keys are held, apart from what the buffer or the traps do with them.
TEST(KeyboardSide, MatrixFollowsMakesAndBreaksWhateverHappensToTheKeystroke) {
  KeyboardSide side;
  side.trap(30).on = true;
  side.trap(11).on = true;
  side.deliver(special(key::kUp));  // trapped, yet held
  side.deliver(kStopKey.press());             // stores nothing, yet held
  side.deliver(down(key::kCtrl));
  // A code's group is the code divided by 8, and its bit is the remainder. Up is 0x3A, or 58:
  // group 7, bit 2, hence 0x04. STOP is 0x60, or 96: group 12, bit 0, hence 0x01.
  EXPECT_EQ(side.matrix().group(7), 0x04);
  EXPECT_EQ(side.matrix().group(12), 0x01);
  EXPECT_EQ(side.shiftState(), shift::kCtrl);
  side.deliver(up(key::kUp));
  side.deliver(up(key::kStop));
  // The whole group must be zero. CTRL is still held, but its code 0x74 lies in group 14 and does
  // not show here.
  EXPECT_EQ(side.matrix().group(7), 0);
  EXPECT_EQ(side.matrix().group(12), 0);
}

TEST(KeyboardSide, FullBufferDropsAKeystrokeWholeButNeverATrapPress) {
  KeyboardSide side;
  side.trap(30).on = true;
  side.trap(1).on = true;
  // Runs kCapacity - 1 times and so leaves exactly one place free. Only traps 1 and 30 are on, so
  // each 'a' is stored.
  for (std::size_t i = 0; i + 1 < KeyBuffer::kCapacity; ++i) side.deliver(kAKey.press());
  ASSERT_EQ(side.buffer().size(), KeyBuffer::kCapacity - 1);

  // The down arrow belongs to trap 14, which is off, so the key really does compete for room in
  // the buffer.
  EXPECT_FALSE(side.deliver(special(key::kDown)));  // two bytes, one place left: dropped whole
  EXPECT_EQ(side.buffer().size(), KeyBuffer::kCapacity - 1);
  EXPECT_EQ(side.buffer().at(KeyBuffer::kCapacity - 2), 'a') << "no half keystroke was stored";

  // F1 has two bytes and would not fit either. Dropping it for lack of room before looking at the
  // traps would lose the press.
  side.deliver(special(key::kF1));  // trapped: never needed the room
  side.deliver(kStopKey.press());
  EXPECT_TRUE(side.trap(1).pressed);
  EXPECT_TRUE(side.trap(30).pressed);
  EXPECT_EQ(side.buffer().size(), KeyBuffer::kCapacity - 1) << "taking a trapped key out removed nothing else";

  // Shows that the dropped arrow did not use up the last place.
  EXPECT_TRUE(side.deliver(kReturnKey.press()));  // one byte still fits
  EXPECT_EQ(side.buffer().size(), KeyBuffer::kCapacity);
  EXPECT_EQ(side.buffer().at(KeyBuffer::kCapacity - 1), 0x0D);
}

// Tries both ends of the range and the number just outside each. A refused number is reported by
// the return value.
TEST(KeyboardSide, UserTrapKeysOnlyForFifteenToTwentyFive) {
  KeyboardSide side;
  EXPECT_FALSE(side.defineUserTrapKey(14, key::kA, 0)) << "14 is the down arrow's";
  EXPECT_FALSE(side.defineUserTrapKey(26, key::kA, 0)) << "26 does not exist";
  EXPECT_TRUE(side.defineUserTrapKey(15, key::kA, 0));
  EXPECT_TRUE(side.defineUserTrapKey(25, key::kA, 0));
}

// First makes everything differ from the start state, so that each check below fails if reset
// leaves its part out.
TEST(KeyboardSide, ResetGivesTheStartState) {
  KeyboardSide side;
  side.trap(30).on = true;
  side.defineUserTrapKey(15, key::kA, 0);
  // With trap 30 on, this one key sets a pressed trap, the recorded flag and a held key in the
  // matrix. It gets no break, so reset has to release it.
  side.deliver(kStopKey.press());
  side.deliver(kAKey.press());
  // Set after the keys: with the pause already standing, 'a' would be taken out and the buffer
  // would be empty before reset.
  side.pauseOn = true;
  side.reset();
  EXPECT_TRUE(side.buffer().empty());
  EXPECT_EQ(side.matrix().group(12), 0);
  EXPECT_FALSE(side.pauseOn);
  EXPECT_FALSE(side.takeRecorded());
  for (int n = 1; n <= kTrapCount; ++n) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(side.trap(n).on);
    EXPECT_FALSE(side.trap(n).pressed);
    // Fixed traps keep their keys through a reset. Trap 15, defined above, must lose its key
    // again, and 26 to 29 have none.
    const bool defined = n <= 14 || n == 30 || n == 31;
    EXPECT_EQ(side.trap(n).keyDefined, defined);
  }
}

}  // namespace
}  // namespace tarv::machine
