// Terminal bytes through the whole input path into a real PC-9801 keyboard side: what the
// key buffer holds and which keys the matrix shows held, and so what the capture screen,
// sensing groups 1-15 right after taking the key string, would store.

#include "host/keys/terminal_input.h"
#include "support/held_key_probe.h"

#include <gtest/gtest.h>

#include <set>

#include "host/keys/hold_tracker.h"
#include "key_buffer_takes.h"
#include "support/input_test_support.h"

namespace tarv::testing {
namespace {

using host::keys::TerminalInput;
using machine::KeyCode;
namespace key = machine::key;

constexpr KeyCode kOne = 0x01, kTwo = 0x02, kZero = 0x0A, kCaret = 0x0C, kYen = 0x0D, kAt = 0x1A, kRo = 0x33;
constexpr KeyCode kX = 0x2A, kB = 0x2D, kZ = 0x29, kVf1 = 0x52, kVf2 = 0x53, kF3 = 0x64, kF10 = 0x6B, kKp7 = 0x42;

using tarv::testing::Binding;

class TerminalInputTest : public ::testing::Test {
 protected:
  machine::KeyboardSide keyboard;
  TerminalInput input{keyboard};
  host::keys::UnplayedKeys unplayed;

  // The terminal's characters are read on `layout`, as the host's (pc98 keymap).
  void onLayout(const keymap::HostLayout& layout) { input.player().use(keymap::pc98Keymap(), layout, unplayed); }

  // The bytes in one read, then time enough for a lone ESC to settle, then the pump of a
  // pollKey: the first keystroke that stores bytes, and what comes before it, arrive.
  void type(const std::vector<std::uint8_t>& bytes) {
    input.feed(bytes, kT0);
    input.expire(kT0 + milliseconds(50));
    input.handOver(platform::run::Host::PumpPoint::PollKey);
  }

  // As pollKey does: the pump, then one keystroke's bytes out of the key buffer.
  std::string takeKeyString() {
    input.handOver(platform::run::Host::PumpPoint::PollKey);
    return hexOf(takeKeyStringFrom(keyboard.buffer()));
  }

  std::vector<std::uint8_t> drainBuffer() { return takeAllFrom(keyboard.buffer()); }

  std::set<KeyCode> heldKeys() const { return tarv::testing::heldKeysOf(keyboard); }

  // What the capture screen's sense stores: the highest group of 1-15 with a key held.
  Binding sensed() const { return tarv::testing::sensedBindingOf(keyboard); }
};

struct Row {
  const char* sent;
  const char* bytes;        // from the terminal
  const char* buffered;     // what the console's key buffer then holds
  std::set<KeyCode> held;   // the keys held afterwards
  const char* why;
};

TEST_F(TerminalInputTest, EachHostKeyPlaysItsPc98KeyWithItsConsoleBytes) {
  // On a Japanese layout, whose signs sit where the PC-9801's do.
  onLayout(keymap::jpLayout());
  const std::vector<Row> rows = {
      {"a", "61", "61", {key::kA}, "a letter is its key, unshifted"},
      {"A", "41", "41", {key::kShift, key::kA}, "a capital holds SHIFT"},
      {"!", "21", "21", {key::kShift, kOne}, "JIS layout: ! is SHIFT+1"},
      {"\"", "22", "22", {key::kShift, kTwo}, "JIS layout: \" is SHIFT+2, not SHIFT+'"},
      {"@", "40", "40", {kAt}, "JIS layout: @ has its own key, no SHIFT"},
      {"_", "5f", "5f", {key::kShift, kRo}, "_ is SHIFT+ro"},
      {"\\", "5c", "5c", {kYen}, "a backslash is the ¥ key"},
      {"~", "7e", "7e", {key::kShift, kZero}, "the jp layout's ~ is SHIFT+0"},
      {"0", "30", "30", {kZero}, "digits are the main row"},
      {"space", "20", "20", {key::kSpace}, "SPACE"},
      {"Up", "1b 5b 41", "ff 1e", {key::kUp}, "cursor keys store their 0xFF pair"},
      {"Down (application mode)", "1b 4f 42", "ff 1f", {key::kDown}, "SS3 form, same key"},
      {"Left", "1b 5b 44", "ff 1d", {key::kLeft}, "cursor left"},
      {"Right", "1b 5b 43", "ff 1c", {key::kRight}, "cursor right"},
      {"Home", "1b 5b 31 7e", "ff 0b", {key::kHomeClr}, "Home plays HOME/CLR"},
      {"Shift+Home", "1b 5b 31 3b 32 48", "ff 0b", {key::kShift, key::kHomeClr}, "SHIFT+HOME/CLR stores the same pair"},
      {"End", "1b 5b 34 7e", "ff 01", {key::kHelp}, "End plays HELP"},
      {"PageDown", "1b 5b 36 7e", "ff 18", {key::kRollUp}, "Page Down plays ROLL UP"},
      {"PageUp", "1b 5b 35 7e", "ff 19", {key::kRollDown}, "Page Up plays ROLL DOWN"},
      {"Insert", "1b 5b 32 7e", "ff 12", {key::kIns}, "INS"},
      {"Delete", "1b 5b 33 7e", "ff 7f", {key::kDel}, "DEL"},
      {"Ctrl+Up", "1b 5b 31 3b 35 41", "ff 1e", {key::kCtrl, key::kUp}, "the pair is stored; the reader drops it for CTRL"},
      {"F1", "1b 4f 50", "80 20", {key::kF1}, "function keys store their 0x80 pair"},
      {"F10", "1b 5b 32 31 7e", "80 29", {kF10}, "the last function key"},
      {"Shift+F1", "1b 5b 31 3b 32 50", "80 2a", {key::kShift, key::kF1}, "the SHIFT row of the table"},
      {"Shift+F10", "1b 5b 32 31 3b 32 7e", "80 33", {key::kShift, kF10}, "the last SHIFT row"},
      {"Ctrl+F1", "1b 5b 31 3b 35 50", "", {key::kCtrl, key::kF1}, "no CTRL row is loaded: nothing stored"},
      {"F11", "1b 5b 32 33 7e", "", {kVf1}, "vf·1 stores nothing but is held"},
      {"F12", "1b 5b 32 34 7e", "", {kVf2}, "vf·2"},
      {"rxvt F13", "1b 5b 32 35 7e", "80 2c", {key::kShift, kF3}, "F13 is how rxvt sends SHIFT+F3"},
      {"Enter", "0d", "0d", {key::kReturn}, "RETURN"},
      {"keypad Enter (tmux)", "0a", "0d", {key::kReturn}, "LF is Enter too, stored as CR"},
      {"Tab", "09", "09", {key::kTab}, "TAB"},
      {"Shift+Tab", "1b 5b 5a", "09", {key::kShift, key::kTab}, "SHIFT+TAB"},
      {"Backspace", "7f", "08", {key::kBackspace}, "DEL from the terminal is BS, stored as 0x08"},
      {"Ctrl+H", "08", "08", {key::kBackspace}, "BS from the terminal is BS too"},
      {"Esc", "1b", "1b", {key::kEsc}, "a lone ESC after the timeout"},
      {"Ctrl+A", "01", "01", {key::kCtrl, key::kA}, "CTRL with the letter and its control byte"},
      {"Ctrl+Z", "1a", "1a", {key::kCtrl, kZ}, "CTRL+Z"},
      {"Ctrl+C", "03", "", {key::kStop}, "STOP: no bytes, no CTRL"},
      {"Ctrl+Space", "00", "", {key::kCtrl, key::kSpace}, "NUL stores nothing"},
      {"Ctrl+\\", "1c", "1c", {key::kCtrl, kYen}, "FS is CTRL+¥"},
      {"Ctrl+^", "1e", "1e", {key::kCtrl, kCaret}, "RS is CTRL+^, unshifted on JIS"},
      {"Ctrl+_", "1f", "1f", {key::kShift, key::kCtrl, kRo}, "US is CTRL with SHIFT+ro"},
      {"Alt+x", "1b 78", "78", {key::kGrph, kX}, "ESC-prefixed Alt is GRPH with the key's own byte"},
      {"Alt+X", "1b 58", "58", {key::kShift, key::kGrph, kX}, "GRPH and SHIFT"},
      {"Alt+Enter", "1b 0d", "0d", {key::kGrph, key::kReturn}, "stored; the reader drops CR for GRPH"},
      {"keypad 7, application mode", "1b 4f 77", "37", {kKp7}, "the keypad's own key"},
      {"あ", "e3 81 82", "82 a0", {}, "one Shift-JIS character, no key of its own"},
      {"ｱ", "ef bd b1", "b1", {}, "half-width katakana is one byte"},
      {"¥ as text", "c2 a5", "5c", {kYen}, "JIS X 0201 0x5C, typed by the ¥ key"},
      {"‾ as text", "e2 80 be", "7e", {key::kShift, kAt}, "JIS X 0201 0x7E, on the JIS layout: no host key types it"},
      {"emoji", "f0 9f 98 80", "", {}, "no Shift-JIS form: dropped"},
      {"kitty Pause", "1b 5b 35 37 33 36 32 75", "", {key::kStop}, "Pause is STOP too"},
  };
  for (const Row& row : rows) {
    input.releaseHeldKeys();
    keyboard.reset();
    type(hex(row.bytes));
    EXPECT_EQ(hexOf(drainBuffer()), row.buffered) << row.sent << ": " << row.why;
    EXPECT_EQ(heldKeys(), row.held) << row.sent << ": " << row.why << "\n  held: " << describeKeys(heldKeys());
  }
}

TEST_F(TerminalInputTest, OnAUsLayoutACharacterHoldsTheKeysThatTypeItThere) {
  // The bytes are the character's own; the keys held are those that type it on the US
  // layout, as the PC-9801 keys the pc98 keymap lays over them, so that what a capture
  // stores is what a source that sees the real keys stores for it.
  onLayout(keymap::usLayout());
  constexpr KeyCode kColon = 0x27, kMinus = 0x0B, kSix = 0x06, kSemicolon = 0x26;
  const std::vector<Row> rows = {
      {"\"", "22", "22", {key::kShift, kColon}, "Shift with the ' key, the : key's place"},
      {"'", "27", "27", {kColon}, "the ' key alone: no SHIFT, which JIS would need"},
      {"=", "3d", "3d", {kCaret}, "the = key, where ^ is"},
      {"`", "60", "60", {kAt}, "the ` key, where @ is"},
      {"@", "40", "40", {key::kShift, kTwo}, "Shift+2"},
      {"_", "5f", "5f", {key::kShift, kMinus}, "Shift+-"},
      {":", "3a", "3a", {key::kShift, kSemicolon}, "Shift+;"},
      {"~", "7e", "7e", {key::kShift, kAt}, "Shift+`"},
      {"Ctrl+^", "1e", "1e", {key::kShift, key::kCtrl, kSix}, "Ctrl+Shift+6"},
      {"\\", "5c", "5c", {kYen}, "the \\ key plays ¥"},
      {"‾ as text", "e2 80 be", "7e", {key::kShift, kAt}, "no US key types it: read on the JIS layout"},
  };
  for (const Row& row : rows) {
    input.releaseHeldKeys();
    keyboard.reset();
    type(hex(row.bytes));
    EXPECT_EQ(hexOf(drainBuffer()), row.buffered) << row.sent << ": " << row.why;
    EXPECT_EQ(heldKeys(), row.held) << row.sent << ": " << row.why << "\n  held: " << describeKeys(heldKeys());
  }
}

TEST_F(TerminalInputTest, CaptureSensesWhatAPc98ShowsForTheKeyTypedTheUsualWay) {
  struct Capture {
    const char* sent;
    const char* bytes;
    Binding binding;
    const char* why;
  };
  const std::vector<Capture> captures = {
      {"a", "61", {3, 32}, "a letter alone: its own group"},
      {"A", "41", {14, 1}, "SHIFT's group 14 is higher than the letter's"},
      {"Up", "1b 5b 41", {7, 4}, "cursor up"},
      {"F1", "1b 4f 50", {12, 4}, "f·1"},
      {"Ctrl+A", "01", {14, 16}, "CTRL wins over the letter"},
      {"Alt+x", "1b 78", {14, 8}, "GRPH wins over the letter"},
      {"Ctrl+Shift+Up", "1b 5b 31 3b 36 41", {14, 17}, "both modifiers in one mask"},
      {"F11", "1b 5b 32 33 7e", {10, 4}, "vf·1 senses although it stores nothing"},
      // Where the bytes tell a keypad key apart, it is the PC-9801 keypad's own key.
      {"KP *, application mode", "1b 4f 6a", {8, 32}, "KP *, no SHIFT"},
      {"KP +, application mode", "1b 4f 6b", {9, 2}, "KP +, no SHIFT"},
      {"KP -, application mode", "1b 4f 6d", {8, 1}, "KP -"},
      {"KP /, application mode", "1b 4f 6f", {8, 2}, "KP /"},
      {"KP =, application mode", "1b 4f 58", {9, 32}, "KP ="},
      {"KP ., application mode", "1b 4f 6e", {10, 1}, "KP ."},
      {"KP ,, application mode", "1b 4f 6c", {9, 128}, "KP ,"},
      {"Shift+KP *, application mode", "1b 4f 32 6a", {14, 1}, "SHIFT from the sequence's modifier"},
      {"KP 5, Num Lock off", "1b 5b 45", {8, 128}, "CSI E is the keypad's middle key"},
      {"*, numeric keypad mode", "2a", {14, 1}, "as the main keys' *: SHIFT+8 on the US layout"},
  };
  for (const Capture& c : captures) {
    input.releaseHeldKeys();
    drainBuffer();  // the tool took the key before
    type(hex(c.bytes));
    EXPECT_EQ(sensed(), c.binding) << c.sent << ": " << c.why;
  }
}

TEST_F(TerminalInputTest, EachKeystrokeEndsThePreviousOnesHolds) {
  type(bytesOf("A"));
  EXPECT_EQ(takeKeyString(), "41");
  type(bytesOf("b"));
  EXPECT_EQ(takeKeyString(), "62");
  EXPECT_EQ(heldKeys(), (std::set<KeyCode>{kB})) << "SHIFT and A went up when b arrived";
  type(hex("01 1b 5b 41"));  // Ctrl+A, then Up in the same read
  EXPECT_EQ(takeKeyString(), "01");
  EXPECT_EQ(heldKeys(), (std::set<KeyCode>{key::kCtrl, key::kA})) << "Up is not down while CTRL+A is taken";
  EXPECT_EQ(takeKeyString(), "ff 1e");
  EXPECT_EQ(heldKeys(), (std::set<KeyCode>{key::kUp})) << "CTRL went up before the cursor key went down";
  EXPECT_EQ(takeKeyString(), "");
  EXPECT_EQ(heldKeys(), (std::set<KeyCode>{key::kUp})) << "the last key stays down until another arrives";
}

TEST_F(TerminalInputTest, KeysTypedTogetherReachTheKeyboardOneAtATime) {
  // One read of three keys: each key string is in the buffer, with its key held, only once
  // the tool has taken the one before and come back for more.
  type(bytesOf("abC"));
  EXPECT_EQ(hexOf(std::vector<std::uint8_t>{keyboard.buffer().at(0)}), "61");
  EXPECT_EQ(keyboard.buffer().size(), 1u) << "b and C wait their turn";
  struct Turn {
    const char* keyString;
    std::set<KeyCode> held;
  };
  const Turn turns[] = {
      {"61", {key::kA}}, {"62", {kB}}, {"43", {key::kShift, key::kC}}, {"", {key::kShift, key::kC}}};
  for (const Turn& t : turns) {
    EXPECT_EQ(takeKeyString(), t.keyString);
    EXPECT_EQ(heldKeys(), t.held) << t.keyString << "\n  held: " << describeKeys(heldKeys());
    input.handOver(platform::run::Host::PumpPoint::StepBoundary);
    EXPECT_EQ(heldKeys(), t.held) << t.keyString << ": a step boundary (the capture's sense) changes nothing";
  }
}

TEST_F(TerminalInputTest, KeysReadWhileOthersStillWaitKeepTheirOrder) {
  // A long paste read in parts, each while keys of the last are still waiting: more are
  // taken in all than the queue's read limit, and none is lost, doubled or moved.
  std::string typed;
  std::string taken;
  for (int part = 0; part < 4; ++part) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += static_cast<char>('a' + (part * 3000 + i) % 26);
    typed += bytes;
    input.feed(bytesOf(bytes), kT0);
    const std::size_t keys = part < 3 ? 2000 : typed.size() - taken.size();
    for (std::size_t k = 0; k < keys; ++k) {
      input.handOver(platform::run::Host::PumpPoint::PollKey);
      const std::vector<std::uint8_t> key = takeKeyStringFrom(keyboard.buffer());
      taken.append(key.begin(), key.end());
    }
  }
  EXPECT_EQ(taken.size(), typed.size());
  EXPECT_TRUE(taken == typed) << "the keys come as they were typed";
}

TEST_F(TerminalInputTest, ModifiersAreDownBeforeTheKeyAndTheOldHoldsUpBeforeThem) {
  // The keyboard side decides CTRL+S by the shift state when S arrives: a pause request
  // proves CTRL was down first; had GRPH from Alt+x still been down it would be CTRL+GRPH+S,
  // which is taken out without a pause.
  type(hex("1b 78"));
  drainBuffer();
  type(hex("13"));
  EXPECT_TRUE(keyboard.pauseRequest) << "CTRL+S with GRPH up requests the pause";
  EXPECT_EQ(hexOf(drainBuffer()), "") << "CTRL+S never reaches the key buffer";
  EXPECT_EQ(heldKeys(), (std::set<KeyCode>{key::kCtrl, key::kS}));
}

TEST_F(TerminalInputTest, CtrlPrintScreenIsCtrlCopy) {
  type(hex("1b 5b 35 37 33 36 31 3b 35 75"));
  EXPECT_TRUE(keyboard.echoSwitchRequest) << "CTRL+COPY switches the printer echo";
  EXPECT_EQ(heldKeys(), (std::set<KeyCode>{key::kCtrl, key::kCopy}));
}

TEST_F(TerminalInputTest, LoneEscIsDeliveredByExpireAtItsDeadline) {
  input.feed(hex("1b"), kT0);
  ASSERT_EQ(input.deadline(), kT0 + milliseconds(50));
  input.expire(kT0 + milliseconds(49));
  input.handOver(platform::run::Host::PumpPoint::PollKey);
  EXPECT_TRUE(keyboard.buffer().empty()) << "not yet: it may start a sequence";
  input.expire(kT0 + milliseconds(50));
  input.handOver(platform::run::Host::PumpPoint::PollKey);
  EXPECT_EQ(hexOf(drainBuffer()), "1b");
  EXPECT_EQ(heldKeys(), (std::set<KeyCode>{key::kEsc}));
  EXPECT_FALSE(input.deadline().has_value());
}

TEST_F(TerminalInputTest, ReleaseHeldKeysLeavesNothingHeld) {
  type(hex("1b 5b 31 3b 38 41"));  // Ctrl+Alt+Shift+Up
  ASSERT_EQ(heldKeys().size(), 4u);
  input.releaseHeldKeys();
  EXPECT_TRUE(heldKeys().empty());
}

TEST_F(TerminalInputTest, ADroppedCharacterLeavesTheHoldsAsTheyWere) {
  type(bytesOf("A"));
  type(hex("f0 9f 98 80"));
  EXPECT_EQ(heldKeys(), (std::set<KeyCode>{key::kShift, key::kA})) << "nothing was typed, so nothing went up";
}

TEST_F(TerminalInputTest, TerminalRepliesWaitForWhoeverAsked) {
  input.expectCursorReport();
  type(hex("1b 5b 31 3b 32 52 61"));
  EXPECT_EQ(hexOf(drainBuffer()), "61") << "the cursor report is no key";
  const std::optional<host::keys::TerminalReply> reply = input.takeTerminalReply();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->parameter(0), 1u);
  EXPECT_EQ(reply->parameter(1), 2u);
  EXPECT_FALSE(input.takeTerminalReply().has_value());
}

// A tracker that reports releases exactly, as a terminal with the kitty protocol allows.
class ExactTracker : public host::keys::HoldTracker {
 public:
  void played(const host::keys::PlayedKey& k, host::keys::KeyEventType type,
              host::keys::KeystrokePacer& keystrokes) override {
    keystrokes.arrive(type == host::keys::KeyEventType::Release ? machine::Keystroke::release(k.press.keyCode)
                                                                : k.press);
  }
  void releaseAll(host::keys::KeystrokePacer&) override {}
};

TEST_F(TerminalInputTest, AnotherHoldTrackerTakesOverFromTheInferredOne) {
  type(bytesOf("A"));
  input.useHoldTracker(std::make_unique<ExactTracker>());
  EXPECT_TRUE(heldKeys().empty()) << "the inferred holds went up at the change";
  drainBuffer();
  type(bytesOf("b"));
  EXPECT_EQ(heldKeys(), (std::set<KeyCode>{kB})) << "the new tracker plays the keys";
}

}  // namespace
}  // namespace tarv::testing
