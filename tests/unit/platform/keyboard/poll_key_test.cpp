// pollKey and senseKeyGroup over keystrokes typed on the headless machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard/key_traps.h"
#include "platform/keyboard/keyboard.h"
#include "platform/run/program_end.h"
#include "support/keystrokes.h"
#include "support/platform_fixture.h"

namespace tarv::platform::keyboard {
namespace {

using namespace tarv::testing::keystrokes;

// "00 48" style, for failure messages.
std::string hex(const KeyString& k) {
  static const char* digits = "0123456789ABCDEF";
  // An empty key string gets a word of its own, so a failure message never shows just a blank.
  std::string out = k.empty() ? "(empty)" : "";
  for (std::size_t i = 0; i < k.size(); ++i) {
    if (i) out += ' ';
    // High four bits first, then the low four: 0x48 becomes "48".
    out += digits[k[i] >> 4];
    out += digits[k[i] & 15];
  }
  return out;
}

using machine::Keystroke;

// Starts the keyboard for input from the console; the tests of redirected input have their own
// fixture, because they must set up the host before that start.
class PollKeyTest : public tarv::testing::PlatformFixture {
 protected:
  void SetUp() override { initKeyboard(); }

  // Every key string pollKey gives until it gives the empty one.
  std::vector<KeyString> drain() {
    // Dropped and untranslatable keystrokes do not end the loop early, since pollKey goes on to
    // the next one within the same call and gives the empty string only when nothing readable is
    // left.
    std::vector<KeyString> out;
    for (KeyString k = pollKey(); !k.empty(); k = pollKey()) out.push_back(k);
    return out;
  }
};

std::string hexAll(const std::vector<KeyString>& keys) {
  // The brackets keep the borders between strings visible: one double-byte character prints as [82
  // A0], two single bytes as [82][A0].
  std::string out;
  for (const KeyString& k : keys) out += "[" + hex(k) + "]";
  return out;
}

// All of typed is delivered before the first read. Whether SHIFT, CTRL or GRPH counts as held
// therefore depends on its state at the end of the list.
struct PollCase {
  const char* why;
  std::vector<Keystroke> typed;
  std::vector<KeyString> expected;
};

const KeyString kA{'a'};
const KeyString kB{'b'};

TEST_F(PollKeyTest, KeyStringsOfTypedKeys) {
  // The special codes run in rows: F1 to F10 are 59 to 68, and with SHIFT 84 to 93. What a held
  // key drops differs: CTRL and GRPH both drop pairs that begin with 0xFF, only GRPH drops control
  // bytes such as RETURN, and neither drops a letter or a Shift-JIS pair.
  const PollCase cases[] = {
      {"nothing typed: empty", {}, {}},
      {"up", {special(key::kUp)}, {KeyString::special(72)}},
      {"down", {special(key::kDown)}, {KeyString::special(80)}},
      {"left", {special(key::kLeft)}, {KeyString::special(75)}},
      {"right", {special(key::kRight)}, {KeyString::special(77)}},
      {"F1", {special(key::kF1)}, {KeyString::special(59)}},
      {"F2", {special(0x63)}, {KeyString::special(60)}},
      {"F10 closes the plain function keys", {special(key::kF10)}, {KeyString::special(68)}},
      {"SHIFT+F1", {down(key::kShift), special(key::kF1, true)}, {KeyString::special(84)}},
      {"SHIFT+F10", {down(key::kShift), special(key::kF10, true)}, {KeyString::special(93)}},
      {"RETURN is one byte", {kReturnKey.press()}, {KeyString(0x0D)}},
      {"HELP is stored as 0xFF 0x01 and read as 79", {special(key::kHelp)}, {KeyString::special(79)}},
      {"ROLL UP", {special(key::kRollUp)}, {KeyString::special(81)}},
      {"ROLL DOWN", {special(key::kRollDown)}, {KeyString::special(73)}},
      {"INS", {special(key::kIns)}, {KeyString::special(82)}},
      {"DEL: its second byte 0x7F", {special(key::kDel)}, {KeyString::special(83)}},
      {"HOME/CLR", {special(key::kHomeClr)}, {KeyString::special(71)}},
      {"SHIFT+HOME/CLR reads as HOME/CLR", {down(key::kShift), special(key::kHomeClr, true)}, {KeyString::special(71)}},
      {"CTRL+up is dropped, the next key comes instead",
       {down(key::kCtrl), special(key::kUp), kAKey.press()}, {kA}},
      {"GRPH+up is dropped", {down(key::kGrph), special(key::kUp)}, {}},
      {"CTRL drops HELP too, after its 0x01 became 0x0E", {down(key::kCtrl), special(key::kHelp)}, {}},
      {"CTRL drops only 0xFF pairs: CTRL+F1 is F1", {down(key::kCtrl), special(key::kF1)}, {KeyString::special(59)}},
      {"GRPH+RETURN is dropped", {down(key::kGrph), kReturnKey.press()}, {}},
      {"GRPH drops ESC, BS and TAB, not a letter",
       {down(key::kGrph), text(key::kEsc, 0x1B), text(key::kBackspace, 0x08), text(key::kTab, 0x09), kAKey.press()}, {kA}},
      {"CTRL+RETURN is kept: only GRPH drops control bytes", {down(key::kCtrl), kReturnKey.press()}, {KeyString(0x0D)}},
      {"GRPH counts when pollKey reads, not when the key was typed",
       {down(key::kGrph), kReturnKey.press(), up(key::kGrph)}, {KeyString(0x0D)}},
      {"three keys come one per call, in order",
       {kAKey.press(), up(key::kA), text(0x2D, 'b'), special(key::kDown)}, {kA, kB, KeyString::special(80)}},
      {"half-width katakana is one byte", {text(0x1D, 0xB1)}, {KeyString(0xB1)}},
      {"a Shift-JIS character is one two-byte string", {text(key::kNone, 0x82, 0xA0)}, {KeyString(0x82, 0xA0)}},
      {"a Shift-JIS pair is kept whatever its second byte", {text(key::kNone, 0xE0, 0x0D)}, {KeyString(0xE0, 0x0D)}},
      {"a Shift-JIS pair is kept while CTRL is held", {down(key::kCtrl), text(key::kNone, 0x88, 0x9F)},
       {KeyString(0x88, 0x9F)}},
      {"NUL bytes are skipped", {text(key::kNone, 0x00, 'a')}, {kA}},
      {"a NUL with nothing after it gives nothing", {text(key::kNone, 0x00)}, {}},
      {"0x80 0x80 is the byte 0x80", {text(key::kNone, 0x80, 0x80)}, {KeyString(0x80)}},
      {"0xFF 0xFF is the byte 0xFF", {text(key::kNone, 0xFF, 0xFF)}, {KeyString(0xFF)}},
      {"0xFF 0x10 is the marker byte 0xFE", {text(key::kNone, 0xFF, 0x10)}, {KeyString(0xFE)}},
      {"0x80 with a capital is ALT with that letter: A", {text(key::kNone, 0x80, 'A')}, {KeyString::special(30)}},
      {"ALT+Z", {text(key::kNone, 0x80, 'Z')}, {KeyString::special(44)}},
      {"ALT+Q", {text(key::kNone, 0x80, 'Q')}, {KeyString::special(16)}},
      {"a small letter after 0x80 is no pair of the list", {text(key::kNone, 0x80, 'a'), kAKey.press()}, {kA}},
      {"0xFF 0x02 is one of the extra editing codes", {text(key::kNone, 0xFF, 0x02)}, {KeyString::special(115)}},
      {"0xFF 0x05", {text(key::kNone, 0xFF, 0x05)}, {KeyString::special(117)}},
      {"0xFF 0x06", {text(key::kNone, 0xFF, 0x06)}, {KeyString::special(116)}},
      {"0xFF 0x0C", {text(key::kNone, 0xFF, 0x0C)}, {KeyString::special(119)}},
      {"0xFF 0x1A", {text(key::kNone, 0xFF, 0x1A)}, {KeyString::special(118)}},
      {"0xFF 0xFE is code 3", {text(key::kNone, 0xFF, 0xFE)}, {KeyString::special(3)}},
      {"an untranslatable pair is skipped and the next key comes",
       {text(key::kNone, 0xFF, 0x00), text(key::kNone, 0x80, 0x40), kAKey.press()}, {kA}},
      {"0xFF 0x0E stored as such also reads as HELP", {text(key::kNone, 0xFF, 0x0E)}, {KeyString::special(79)}},
      {"a lead byte whose second byte never came is dropped, without waiting", {text(key::kNone, 0x82)}, {}},
      {"SHIFT, CTRL and GRPH alone store nothing",
       {down(key::kShift), down(key::kCtrl), up(key::kCtrl), down(key::kGrph)}, {}},
  };
  for (const PollCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Many cases leave a modifier held, which would make the reader drop keys of the next case.
    machine.keyboard.reset();
    host.deliver(c.typed);
    const std::vector<KeyString> got = drain();
    // Compared as text, so that a failure shows the bytes of both lists.
    EXPECT_EQ(hexAll(got), hexAll(c.expected));
  }
}

TEST_F(PollKeyTest, EveryConsoleTableRowReadsAsItsKeyString) {
  // The table the input side stores from and the lists pollKey reads with agree, row by row.
  const std::uint8_t expected[31] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 84, 85, 86, 87, 88, 89,
                                     90, 91, 92, 93, 81, 73, 82, 83, 72, 75, 77, 80, 71, 79, 71};
  const auto table = machine::consoleSpecialKeys();
  for (std::size_t i = 0; i < table.size(); ++i) {
    // The key code and both bytes come straight from the table, so this tests that the reader
    // understands exactly what the input side stores.
    host.deliver({Keystroke::press(table[i].keyCode, table[i].bytes[0], table[i].bytes[1])});
    EXPECT_EQ(hex(pollKey()), hex(KeyString::special(expected[i]))) << table[i].label;
  }
}

TEST_F(PollKeyTest, PumpsFirstAndNeverWaits) {
  int pumpsAtPollKey = 0;
  host.onPump = [&](run::Host::PumpPoint where) {
    // The key is handed over inside the second pump that pollKey asks for. It can be returned by
    // that same call only if the pump comes before the look into the buffer.
    if (where == run::Host::PumpPoint::PollKey && ++pumpsAtPollKey == 2) machine.keyboard.deliver(kAKey.press());
  };
  EXPECT_TRUE(pollKey().empty());
  EXPECT_EQ(pollKey(), kA) << "what the pump hands over is read by the same call";
  EXPECT_EQ(pumpsAtPollKey, 2);
  EXPECT_EQ(host.waits, 0);
}

// Follows the idle flag through a loop's passes. It needs two empty polls in a row with no drawing
// between them; a drawing or a key string makes the count start again.
TEST_F(PollKeyTest, IdleOnlyWhenALoopKeepsFindingNothingAndDrawsNothing) {
  // A reference, so each check below reads the flag as it stands at that moment.
  auto& idle = run::context().keyboard.idle;
  EXPECT_TRUE(pollKey().empty());
  EXPECT_FALSE(idle) << "one empty pass may still have drawing to do";
  EXPECT_TRUE(pollKey().empty());
  EXPECT_TRUE(idle) << "a second empty pass with nothing drawn is a waiting loop";

  idle = false;  // as the step boundary clears it
  // The write falls between two empty polls, so the next poll is not idle although it finds no
  // key; the one after it is.
  machine.vram.setCell(1, 1, 'A', 0xE1);
  EXPECT_TRUE(pollKey().empty());
  EXPECT_FALSE(idle) << "the pass before drew something";
  EXPECT_TRUE(pollKey().empty());
  EXPECT_TRUE(idle);

  host.deliver({kAKey.press()});
  EXPECT_EQ(pollKey(), kA);
  EXPECT_FALSE(idle) << "a key string ends the idleness";
  EXPECT_TRUE(pollKey().empty());
  EXPECT_FALSE(idle) << "the first empty pass after a key";
}

// The result has one bit for each held key of the group, and keys held together add up: up is 4
// and down is 32, which gives 36; SHIFT is 1 and CTRL is 16, which gives 17.
TEST_F(PollKeyTest, SenseKeyGroupReadsHeldKeysOnly) {
  host.deliver({special(key::kUp)});
  EXPECT_EQ(senseKeyGroup(7), 4) << "up held";
  host.deliver({special(key::kDown)});
  EXPECT_EQ(senseKeyGroup(7), 36) << "up and down held";
  host.deliver({up(key::kUp), up(key::kDown)});
  EXPECT_EQ(senseKeyGroup(7), 0) << "both released";
  host.deliver({down(key::kShift), down(key::kCtrl)});
  EXPECT_EQ(senseKeyGroup(14), 17) << "SHIFT and CTRL";
  host.deliver({special(key::kF1)});
  EXPECT_EQ(senseKeyGroup(12), 4) << "F1";
  // 12 + 0x100 is 268, whose low 8 bits are 12 again, so this reads the group of F1.
  EXPECT_EQ(senseKeyGroup(12 + 0x100), 4) << "only the low 8 bits of the group count";
  // The count of host calls is kept to show that a group above 15 is answered with 0 without
  // asking the host.
  const int senses = host.senses;
  EXPECT_EQ(senseKeyGroup(16), 0) << "there is no group 16";
  EXPECT_EQ(senseKeyGroup(255), 0);
  EXPECT_EQ(host.senses, senses) << "groups beyond 15 never reach the host";
}

// Typed keys and held keys are separate records: the tap of the up key can still be read from the
// buffer after its release, while sensing sees only what is down now.
TEST_F(PollKeyTest, TappedKeyReadsUpAndSensingLeavesTheBufferAlone) {
  host.deliver({special(key::kUp), up(key::kUp), kAKey.press()});
  EXPECT_EQ(pollKey(), KeyString::special(72));
  EXPECT_EQ(senseKeyGroup(7), 0) << "tapped and released before the sense";
  // A group covers eight key codes, so bit 5 of group 3 is code 3 * 8 + 5 = 0x1D, the A key.
  EXPECT_EQ(senseKeyGroup(3), 0x20) << "A is still held";
  EXPECT_EQ(pollKey(), kA) << "sensing consumed nothing";
  EXPECT_TRUE(pollKey().empty());
}

// Has no set-up of its own: each test calls start with its bytes, because the kind of input must
// be known before the keyboard is started.
class RedirectedPollKeyTest : public tarv::testing::PlatformFixture {
 protected:
  void start(std::vector<std::uint8_t> input) {
    // Both host fields are filled in before initKeyboard, so the keyboard starts with the
    // redirected input already in place.
    host.inputIsConsole = false;
    host.standardInput = std::move(input);
    initKeyboard();
  }
  // pollKey at the end of the input: the program ends normally.
  void expectEnd() {
    // The end of the input is reported by ProgramEnd with exit code 0, so a pollKey that returns,
    // even with an empty string, counts as a failure.
    try {
      pollKey();
      ADD_FAILURE() << "pollKey returned at the end of the input";
    } catch (const run::ProgramEnd& end) {
      EXPECT_EQ(end.exitCode, 0);
    }
    EXPECT_TRUE(host.keyboardRestored);
    EXPECT_TRUE(host.consoleOutput.empty()) << "no report";
  }
};

// The end is noticed only by the call that finds no byte left; the bytes before it are all
// delivered first.
TEST_F(RedirectedPollKeyTest, BytesThenTheEnd) {
  start({'a', 'b'});
  EXPECT_EQ(pollKey(), kA);
  EXPECT_EQ(pollKey(), kB);
  expectEnd();
}

// Six bytes give five strings. Joining a lead byte with the next byte is the one thing still done
// here; the special-key pairs, the skipping of NUL and the dropping under GRPH belong to typed
// keys.
TEST_F(RedirectedPollKeyTest, BytesAreNotTranslated) {
  start({0x82, 0xA0, 0xFF, 0x1E, 0x00, 0x0D});
  EXPECT_EQ(pollKey(), KeyString(0x82, 0xA0)) << "a lead byte takes the next byte";
  EXPECT_EQ(pollKey(), KeyString(0xFF)) << "no special-key pairs from a file";
  EXPECT_EQ(pollKey(), KeyString(0x1E));
  EXPECT_EQ(pollKey(), KeyString(0x00)) << "NUL is not skipped";
  host.deliver({down(key::kGrph)});
  EXPECT_EQ(pollKey(), KeyString(0x0D)) << "GRPH does not drop bytes of a file";
  expectEnd();
}

// Each case builds its own machine, host and session instead of sharing a fixture, since every
// case runs on to the end of the program.
TEST(RedirectedPollKey, TheKeyboardActsWhileTheNextByteIsAwaited) {
  // The console's keyboard is still there with standard input redirected: what it records
  // while pollKey waits for a byte is acted on at once, as at any step boundary.
  struct Case {
    std::vector<host::headless::HeadlessHost::Batch> typed;  // arrive one by one while the byte is awaited
    int quitRuns;
    bool echoOn;
    const char* why;
  };
  // The counts are those after both calls of pollKey. The pause case needs two batches: the first
  // starts the pause, and the letter in the second ends it.
  const Case cases[] = {
      {{{kStopKey.press(), up(key::kStop)}}, 1, false, "STOP runs the quit trap's handler"},
      {{{down(key::kCtrl), kCtrlSKey.press(), up(key::kS), up(key::kCtrl)}, {kAKey.press()}}, 0, false,
       "CTRL+S stands still until the next key, which ends the pause and is consumed"},
      {{{down(key::kCtrl), text(key::kCopy, 0x10), up(key::kCopy), up(key::kCtrl)}}, 0, true,
       "CTRL+COPY switches the printer echo"},
      {{{kAKey.press()}}, 0, false, "an ordinary key is left pending"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    machine::Machine machine;
    // The host refers to the machine and the session to both, so they are built in this order and
    // go away in the reverse one.
    host::headless::HeadlessHost host(machine);
    run::PlatformSession session(machine, host);
    host.inputIsConsole = false;
    host.standardInput = {'x'};
    initKeyboard();
    int quitRuns = 0;
    armKeyTrap(30, [&] { ++quitRuns; });
    enableKeyTrap(30);
    // Scripted before the first read, because the keys have to arrive from inside pollKey.
    for (const auto& batch : c.typed) host.script(batch);
    EXPECT_EQ(pollKey(), KeyString('x'));
    // The input holds a single byte, so the second call meets the end and must leave by
    // ProgramEnd.
    EXPECT_THROW(pollKey(), run::ProgramEnd) << "the input ends after the keys";
    EXPECT_EQ(quitRuns, c.quitRuns);
    EXPECT_EQ(run::context().events.echoOn, c.echoOn);
    // Shows that the batches did arrive while pollKey was running, so the checks above were not
    // passed by keys that never came.
    EXPECT_EQ(host.scriptedBatchesLeft(), 0u);
  }
}

// A lead byte that the input cannot complete is not returned alone: the call ends the program as
// if the byte were not there. From the keyboard the same byte just gives an empty string.
TEST_F(RedirectedPollKeyTest, LeadByteAtTheEndEndsTheProgram) {
  start({'a', 0x82});
  EXPECT_EQ(pollKey(), kA);
  expectEnd();
}

}  // namespace
}  // namespace tarv::platform::keyboard
