// Kitty keyboard protocol reports through the whole input path into a PC-9801 keyboard side,
// with the pumps and takes the tool makes: what the key buffer holds, which keys the matrix
// shows held, and so what a capture, sensing groups 1-15 right after it took a key string,
// stores.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/keys/reported_holds.h"
#include "host/keys/terminal_input.h"
#include "key_buffer_takes.h"
#include "support/held_key_probe.h"
#include "support/input_test_support.h"

namespace tarv::testing {
namespace {

using host::keys::TerminalInput;
using machine::KeyCode;
using PumpPoint = platform::run::Host::PumpPoint;
namespace key = machine::key;

// A key code holds its sense group in the upper bits and its place in the group in the low three.
// kD is 0x1F, so it is group 3, bit 7, and is sensed as {3, 128}; kX is 0x2A, group 5, bit 2,
// sensed as {5, 4}. The pairs expected in the capture test follow from this.
constexpr KeyCode kTwo = 0x02, kSix = 0x06, kCaret = 0x0C, kYen = 0x0D, kAt = 0x1A, kBracket = 0x1B;
constexpr KeyCode kSemicolon = 0x26, kColon = 0x27, kCloseBracket = 0x28, kX = 0x2A, kD = 0x1F;
constexpr KeyCode kVf1 = 0x52, kVf3 = 0x54, kVf5 = 0x56;
constexpr KeyCode kKpMinus = 0x40, kKp7 = 0x42, kKp5 = 0x47, kKpEqual = 0x4D, kKp0 = 0x4E, kKpComma = 0x4F;

using tarv::testing::Binding;

// A terminal with the protocol on, and the tool's side of it: reads arrive at step
// boundaries, where the records are taken as pollEvents takes them; pollKey pumps and then
// takes one key string, a capture senses right after.
class ReportedHoldsTest : public ::testing::Test {
 protected:
  machine::KeyboardSide keyboard;
  TerminalInput input{keyboard};
  host::keys::UnplayedKeys unplayed;
  // Counted here because boundary() clears the request flag as it takes it, so nothing on the
  // keyboard side is left to look at afterwards. restart() does not set it back to zero.
  int echoSwitches = 0;

  void SetUp() override { input.useKeyboardProtocol(); }

  // One read from the terminal, at a step boundary.
  void read(const char* bytes) {
    // Each read carries the same time, so no timeout can pass between two reads. A row's bytes
    // must therefore form complete sequences, since restart() does not replace the input object.
    input.feed(hex(bytes), kT0);
    boundary();
  }
  // A step boundary: the pump, and what the keyboard side recorded taken as pollEvents
  // takes it, until nothing more comes.
  void boundary() {
    // This pump is not the one pollKey makes. After a key string was taken, a release that arrives
    // here can stay waiting until the next pollKey, which is what keeps a key down while a capture
    // is still sensing the groups.
    input.handOver(PumpPoint::StepBoundary);
    while (keyboard.takeRecorded()) {
      // Count first, then clear. The loop can go round several times for one read, and a flag left
      // set would be counted again on each round.
      if (keyboard.echoSwitchRequest) ++echoSwitches;
      keyboard.echoSwitchRequest = false;
      // Traps are numbered from 1, so the bound is inclusive. Their presses are dropped because
      // these tests run no trap handlers.
      for (int n = 1; n <= machine::kTrapCount; ++n) keyboard.trap(n).pressed = false;
      // One request serves both ways: it starts a pause when none is on and ends the one that is.
      // The flag is cleared right after, or the next round of the loop would turn the pause back
      // again.
      if (keyboard.pauseRequest) keyboard.pauseOn = !keyboard.pauseOn;
      keyboard.pauseRequest = false;
      input.handOver(PumpPoint::StepBoundary);
    }
  }
  // The tool starts over: nothing held, nothing buffered, and it is back for a key.
  void restart() {
    // Let go of the holds the input tracks as well as resetting the keyboard: they are two
    // separate states, and a hold left in the first would still belong to the previous row. The
    // closing PollKey pump puts the input where it is when the tool waits for a key, so the next
    // read's keystroke can go straight through.
    input.releaseHeldKeys();
    keyboard.reset();
    input.handOver(PumpPoint::PollKey);
  }
  // pollKey: the pump, then one key string's bytes out of the buffer.
  std::string pollKey() {
    // The pump has to come before the take. It lets go of keys whose key string has been dealt
    // with and hands over the next waiting keystroke, which the take then finds. With nothing
    // waiting and nothing buffered the result is an empty string.
    input.handOver(PumpPoint::PollKey);
    const std::vector<std::uint8_t> taken = takeKeyStringFrom(keyboard.buffer());
    return std::string(taken.begin(), taken.end());
  }
  // Takes the bytes without a pump, so it moves no waiting keystroke and lets no key go. That is
  // why the keys held can still be checked after it.
  std::string drainBuffer() { return hexOf(takeAllFrom(keyboard.buffer())); }
  std::set<KeyCode> heldKeys() const { return tarv::testing::heldKeysOf(keyboard); }
  // Gives the group and the bits a capture would store, or {0, 0} when no key is held. When keys
  // of several groups are down, the expected values below come from the higher group: 14 over 3,
  // and 5 over 3.
  Binding sensed() const { return tarv::testing::sensedBindingOf(keyboard); }
};

TEST_F(ReportedHoldsTest, EachReportedKeyPlaysItsPc98KeyWithItsConsoleBytes) {
  struct Row {
    const char* sent;
    const char* bytes;
    const char* buffered;
    std::set<KeyCode> held;
    const char* why;
  };
  const std::vector<Row> rows = {
      {"a", "1b 5b 39 37 75", "61", {key::kA}, "a text key alone"},
      {"Shift down, a", "1b 5b 35 37 34 34 31 75 1b 5b 39 37 3b 32 75", "41", {key::kShift, key::kA},
       "the PC-9801 stores the capital"},
      {"Shift+a, Shift's press unseen", "1b 5b 39 37 3b 32 75", "41", {key::kShift, key::kA},
       "the report proves SHIFT down although its press came before the protocol was on"},
      {"Shift+2", "1b 5b 35 37 34 34 31 75 1b 5b 35 30 3b 32 75", "22", {key::kShift, kTwo},
       "the PC-9801's shifted 2 is \", whatever the host layout types"},
      {"Ctrl+a", "1b 5b 35 37 34 34 32 75 1b 5b 39 37 3b 35 75", "01", {key::kCtrl, key::kA}, "the control byte"},
      {"Ctrl+c", "1b 5b 35 37 34 34 32 75 1b 5b 39 39 3b 35 75", "", {key::kCtrl, key::kStop},
       "Ctrl+C plays STOP, as 0x03 does"},
      {"Caps Lock on, a", "1b 5b 39 37 3b 36 35 75", "41", {key::kA}, "the lock types capitals, no SHIFT"},
      {"Caps Lock on, Shift+a", "1b 5b 39 37 3b 36 36 75", "61", {key::kShift, key::kA}, "SHIFT turns it round"},
      {"US =", "1b 5b 36 31 75", "5e", {kCaret}, "the key right of - is the ^ key"},
      {"US '", "1b 5b 33 39 75", "3a", {kColon}, "the key right of ; is the : key"},
      {"US `", "1b 5b 39 36 75", "40", {kAt}, "read by position as the @ key"},
      {"US Shift+=", "1b 5b 35 37 34 34 31 75 1b 5b 36 31 3b 32 75", "60", {key::kShift, kCaret},
       "SHIFT+^, typing what the PC-9801 types there"},
      {"US [", "1b 5b 39 31 75", "5b", {kBracket}, "by the sign it types, as X's keysym names it"},
      {"US ]", "1b 5b 39 33 75", "5d", {kCloseBracket}, "the JIS ] key"},
      {"US ;", "1b 5b 35 39 75", "3b", {kSemicolon}, "the ; key"},
      {"JIS @", "1b 5b 36 34 75", "40", {kAt}, "a JIS layout's own @ key"},
      {"backslash", "1b 5b 39 32 75", "5c", {kYen}, "the ¥ key"},
      {"Left Shift", "1b 5b 35 37 34 34 31 75", "", {key::kShift}, "SHIFT alone is a real key"},
      {"Right Control", "1b 5b 35 37 34 34 38 75", "", {key::kCtrl}, "CTRL alone"},
      {"Left Alt", "1b 5b 35 37 34 34 33 75", "", {key::kGrph}, "Alt is GRPH"},
      {"Right Meta", "1b 5b 35 37 34 35 32 75", "", {key::kGrph}, "Meta is GRPH too"},
      {"Caps Lock", "1b 5b 35 37 33 35 38 75", "", {key::kCaps}, "held while the key is down"},
      {"Pause", "1b 5b 35 37 33 36 32 75", "", {key::kStop}, "Pause plays STOP"},
      {"Print Screen", "1b 5b 35 37 33 36 31 75", "", {key::kCopy}, "Print Screen plays COPY"},
      {"F11", "1b 5b 32 33 7e", "", {kVf1}, "vf·1"},
      {"F13", "1b 5b 35 37 33 37 36 75", "", {kVf3}, "under the protocol F13 is vf·3, not SHIFT+F3"},
      {"F15", "1b 5b 35 37 33 37 38 75", "", {kVf5}, "vf·5, the last vf key"},
      {"F16", "1b 5b 35 37 33 37 39 75", "", {}, "the PC-9801 has no key for it"},
      {"KP 0", "1b 5b 35 37 33 39 39 75", "30", {kKp0}, "the keypad's own keys, with their characters"},
      {"KP Home", "1b 5b 35 37 34 32 33 75", "37", {kKp7}, "Num Lock off: the same key"},
      {"KP -", "1b 5b 35 37 34 31 32 75", "2d", {kKpMinus}, "keypad signs"},
      {"KP =", "1b 5b 35 37 34 31 35 75", "3d", {kKpEqual}, "keypad ="},
      {"KP ,", "1b 5b 35 37 34 31 36 75", "2c", {kKpComma}, "the separator is KP ,"},
      {"KP Begin", "1b 5b 45", "35", {kKp5}, "the middle key with Num Lock off"},
      {"KP Enter", "1b 5b 35 37 34 31 34 75", "0d", {key::kReturn}, "keypad Enter plays RETURN"},
      {"Enter", "1b 5b 31 33 75", "0d", {key::kReturn}, "RETURN"},
      {"Escape", "1b 5b 32 37 75", "1b", {key::kEsc}, "no timeout needed"},
      {"Backspace", "1b 5b 31 32 37 75", "08", {key::kBackspace}, "BS"},
      {"Up", "1b 5b 41", "ff 1e", {key::kUp}, "legacy form, exact hold"},
      {"Shift+F1", "1b 5b 35 37 34 34 31 75 1b 5b 31 3b 32 50", "80 2a", {key::kShift, key::kF1}, "the SHIFT row"},
      {"あ", "e3 81 82", "82 a0", {}, "text from an input method: bytes, no key"},
      {"pasted A", "41", "41", {key::kA},
       "text is held like a tap, without the SHIFT a capital needs: none is reported held"},
      {"pasted *", "2a", "2a", {kColon}, "on the jp layout, the : key that types *, not its SHIFT"},
      {"& unshifted (AZERTY's 1 key)", "1b 5b 33 38 75", "26", {kSix},
       "a character no JIS key types unshifted plays its JIS key, without the SHIFT JIS needs for it"},
      {"Shift+& (AZERTY's 1 key)", "1b 5b 35 37 34 34 31 75 1b 5b 33 38 3b 32 75", "26", {key::kShift, kSix},
       "SHIFT when it is reported held"},
  };
  // Text that comes as text is read on the host's layout: here a Japanese one.
  input.player().use(keymap::pc98Keymap(), keymap::jpLayout(), unplayed);
  for (const Row& row : rows) {
    restart();
    read(row.bytes);
    EXPECT_EQ(drainBuffer(), row.buffered) << row.sent << ": " << row.why;
    EXPECT_EQ(heldKeys(), row.held) << row.sent << ": " << row.why << "\n  held: " << describeKeys(heldKeys());
  }
}

TEST_F(ReportedHoldsTest, CaptureSensesTheRealHolds) {
  // The two kinds of nothing differ. With taken as nullptr, pollKey is not called at all and the
  // tool is still in the middle of sensing; with "" it is called and finds no key string, and its
  // pump may still let keys go.
  struct Step {
    const char* read;    // bytes from the terminal, or nullptr for none
    const char* taken;   // the key string pollKey then takes ("" for none)
    Binding sensed;      // what a capture senses right after
  };
  struct Scenario {
    const char* what;
    std::vector<Step> steps;
  };
  // The bits of one group add up. In the row where s is pressed while a is down, the first sense
  // gives {3, 32} for a alone, the second {3, 96} because 32 + 64 has both, and the third {3, 64}
  // once a has gone up. The release of a stood last in the same read, yet it takes effect only
  // after s was sensed.
  const std::vector<Scenario> scenarios = {
      {"a quick tap whose press and release come in one read still captures its key",
       {{"1b 5b 39 37 75 1b 5b 39 37 3b 31 3a 33 75", "a", {3, 32}},
        {nullptr, "", {0, 0}}}},
      {"a release read while the groups are sensed waits for the next pollKey",
       {{"1b 5b 39 37 75", "a", {3, 32}},
        {"1b 5b 39 37 3b 31 3a 33 75", nullptr, {3, 32}},
        {nullptr, "", {0, 0}}}},
      {"SHIFT held alone, then a: SHIFT's group wins",
       {{"1b 5b 35 37 34 34 31 75", "", {14, 1}},
        {"1b 5b 39 37 3b 32 75", "A", {14, 1}}}},
      {"two keys of one group held: both bits",
       {{"1b 5b 31 31 35 75", "s", {3, 64}},
        {"1b 5b 39 37 75", "a", {3, 96}}}},
      {"SHIFT+a tapped, SHIFT let go first, all in one read: SHIFT is still sensed",
       {{"1b 5b 35 37 34 34 31 75 1b 5b 39 37 3b 32 75 1b 5b 35 37 34 34 31 3b 32 3a 33 75 "
         "1b 5b 39 37 3b 31 3a 33 75",
         "A", {14, 1}},
        {nullptr, "", {0, 0}}}},
      {"keys tapped one after the other in one read: each is sensed alone when its key string is taken",
       {{"1b 5b 31 30 30 75 1b 5b 31 30 30 3b 31 3a 33 75 1b 5b 39 37 75 1b 5b 39 37 3b 31 3a 33 75", "d",
         {3, 128}},
        {nullptr, "a", {3, 32}},
        {nullptr, "", {0, 0}}}},
      {"a, then s pressed while a is down, in one read: s is not down yet when a is sensed, a still is at s",
       {{"1b 5b 39 37 75 1b 5b 31 31 35 75 1b 5b 39 37 3b 31 3a 33 75", "a", {3, 32}},
        {nullptr, "s", {3, 96}},
        {nullptr, "", {3, 64}}}},
      {"a tapped, then CTRL tapped, in one read: CTRL comes only after a's sense",
       {{"1b 5b 39 37 75 1b 5b 39 37 3b 31 3a 33 75 1b 5b 35 37 34 34 32 75 1b 5b 35 37 34 34 32 3b 35 3a 33 75",
         "a", {3, 32}},
        {nullptr, "", {0, 0}}}},
      {"a key held across several key strings stays down",
       {{"1b 5b 31 32 30 75", "x", {5, 4}},
        {"1b 5b 39 37 75 1b 5b 39 37 3b 31 3a 33 75", "a", {5, 4}},
        {nullptr, "", {5, 4}}}},
      {"left and right SHIFT: SHIFT goes up with the last of them",
       {{"1b 5b 35 37 34 34 31 75 1b 5b 35 37 34 34 37 75", "", {14, 1}},
        {"1b 5b 35 37 34 34 31 3b 32 3a 33 75", "", {14, 1}},
        {"1b 5b 35 37 34 34 37 3b 32 3a 33 75", "", {0, 0}}}},
      {"Ctrl+C held: STOP goes up with c even when Ctrl went up first",
       {{"1b 5b 35 37 34 34 32 75 1b 5b 39 39 3b 35 75", "", {14, 16}},
        {"1b 5b 35 37 34 34 32 3b 35 3a 33 75 1b 5b 39 39 3b 31 3a 33 75", "", {0, 0}}}},
      {"repeats store the bytes again while the key stays down",
       {{"1b 5b 39 37 75 1b 5b 39 37 3b 31 3a 32 75", "a", {3, 32}},
        {nullptr, "a", {3, 32}},
        {"1b 5b 39 37 3b 31 3a 33 75", "", {0, 0}}}},
      {"a pasted capital is held like a tap until the tool moved past it, without SHIFT",
       {{"41", "A", {3, 32}},
        {nullptr, "", {0, 0}}}},
      {"a pasted capital while SHIFT is reported held: SHIFT's group",
       {{"1b 5b 35 37 34 34 31 75 41", "A", {14, 1}},
        {"1b 5b 35 37 34 34 31 3b 32 3a 33 75", "", {0, 0}}}},
  };
  for (const Scenario& s : scenarios) {
    restart();
    // The order within a step is the tool's own: the read arrives, pollKey takes at most one key
    // string, then the groups are sensed. Sensing before the take would show the state left by the
    // previous key.
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
      const Step& step = s.steps[i];
      if (step.read) read(step.read);
      // Skipping pollKey here leaves out its pump too. In the second scenario the release of a has
      // been read by then, and {3, 32} must still be sensed.
      if (step.taken) {
        EXPECT_EQ(pollKey(), step.taken) << s.what << ", step " << i + 1;
      }
      EXPECT_EQ(sensed(), step.sensed) << s.what << ", step " << i + 1 << "\n  held: " << describeKeys(heldKeys());
    }
  }
}

// Drives a whole pause by reads alone. Keystrokes then move only through the pumps at step
// boundaries, and it is boundary() that acts on the pause requests.
TEST_F(ReportedHoldsTest, TheKeysOfCtrlSGoUpDuringThePauseThoughNoPollKeyComes) {
  // The tool stands still in a pause and calls no pollKey: CTRL must not stay down, or the
  // S that ends the pause would read as CTRL+S and keep it.
  pollKey();
  // Sends CSI 57442 u, the Ctrl key, and then CSI 115;5 u, s with Ctrl. The buffer stays empty
  // because the combination is a command to the keyboard side and not input.
  read("1b 5b 35 37 34 34 32 75 1b 5b 31 31 35 3b 35 75");
  EXPECT_TRUE(keyboard.pauseOn) << "CTRL+S with both keys reported down";
  EXPECT_EQ(drainBuffer(), "");
  // Both are releases, shown by event type 3, and S goes up before CTRL. No pollKey follows, so
  // the holds have to end at the step boundary inside read().
  read("1b 5b 31 31 35 3b 35 3a 33 75 1b 5b 35 37 34 34 32 3b 35 3a 33 75");
  EXPECT_TRUE(heldKeys().empty()) << describeKeys(heldKeys());
  EXPECT_TRUE(keyboard.pauseOn) << "releases do not end the pause";
  read("1b 5b 31 31 35 75");
  EXPECT_FALSE(keyboard.pauseOn) << "S alone ends it";
  EXPECT_EQ(drainBuffer(), "") << "and is consumed";
}

TEST_F(ReportedHoldsTest, BytesThrownAwayCountAsTaken) {
  // A tap whose key string is never taken but thrown away (the key buffer cleared, as the
  // error report's wait does) must not keep its key down.
  read("1b 5b 39 37 75 1b 5b 39 37 3b 31 3a 33 75");
  // Shows that the tap is still down while its byte waits in the buffer. Without this check the
  // {0, 0} at the end would also pass if the key had never been held.
  ASSERT_EQ(sensed(), (Binding{3, 32}));
  keyboard.buffer().clear();
  // Nothing can be taken any more, so it is the pump in pollKey that lets the key go once the
  // buffer no longer holds its byte. A hold that waited for its own key string to be taken would
  // last for ever.
  EXPECT_EQ(pollKey(), "");
  EXPECT_EQ(sensed(), (Binding{0, 0}));
}

TEST_F(ReportedHoldsTest, CtrlPrintScreenSwitchesThePrinterEcho) {
  // Sends Ctrl and then CSI 57361;5 u, Print Screen with Ctrl. The count is 1 and not 2 because
  // the press of Ctrl alone asks for nothing.
  read("1b 5b 35 37 34 34 32 75 1b 5b 35 37 33 36 31 3b 35 75");
  EXPECT_EQ(echoSwitches, 1);
}

TEST_F(ReportedHoldsTest, ReleaseHeldKeysLetsEveryKeyGo) {
  // Leaves two kinds of hold behind: SHIFT, whose release was never sent, and a, whose release has
  // been read but whose byte has not been taken yet.
  read("1b 5b 35 37 34 34 31 75 1b 5b 39 37 3b 32 75 1b 5b 39 37 3b 32 3a 33 75");
  ASSERT_FALSE(heldKeys().empty());
  // No pump follows, so the keys must have left the matrix by the time the call returns.
  input.releaseHeldKeys();
  EXPECT_TRUE(heldKeys().empty()) << "a suspend or the end lets go of held and pending keys alike";
}

TEST_F(ReportedHoldsTest, PressesThatNeverGoUpStayBounded) {
  // A terminal that reports presses and never a release: the holds never exceed what one
  // tracker keeps, and the oldest give way.
  std::string bytes;
  // Writes a report as hex text for read(). For 97 the digits "97" become 39 37, which gives "1b
  // 5b 39 37 75 "; the space at the end separates it from the next report.
  auto report = [&bytes](int code) {
    const std::string digits = std::to_string(code);
    bytes += "1b 5b " + hexOf(std::vector<std::uint8_t>(digits.begin(), digits.end())) + " 75 ";
  };
  // The letters and the keypad codes make 26 + 18 = 44 presses with no release among them, all
  // sent in one read. The last code, 57416, is KP , and is the key checked at the end.
  for (int c = 'a'; c <= 'z'; ++c) report(c);
  for (int code = 57399; code <= 57416; ++code) report(code);
  read(bytes.c_str());
  // Each pollKey takes one key string and makes room for more of the waiting keystrokes. The limit
  // is checked on every round because the holds could exceed it in between and be back within it
  // at the end.
  while (input.keystrokesWaiting() > 0) {
    pollKey();
    EXPECT_LE(heldKeys().size(), host::keys::ReportedHolds::kMaxHolds);
  }
  EXPECT_TRUE(keyboard.matrix().isHeld(kKpComma)) << "the newest press is held";
  input.releaseHeldKeys();
  EXPECT_TRUE(heldKeys().empty());
}

}  // namespace
}  // namespace tarv::testing
