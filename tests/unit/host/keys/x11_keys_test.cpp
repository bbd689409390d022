// The X11 source's mapping: X keysyms to PC-9801 keys, a whole keyboard mapping recorded
// from Xvfb, an XQueryKeymap answer recorded there with keys held, what the source senses
// when a key's bytes come while X holds keys (a stand-in X server answering XQueryKeymap),
// and when the X server is to be asked at all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/keys/terminal_input.h"
#include "host/keys/x11/kitty_with_x11.h"
#include "host/keys/x11/x11_held_keys.h"
#include "machine/key_legends.h"
#include "support/recorded_keyboard_mapping.h"
#include "typed_while_held.h"

namespace tarv::host::keys::x11 {
namespace {

using machine::KeyCode;
// Stands for no PC-9801 key on both sides of the checks: an empty optional from
// `pc98KeyForKeysyms` is turned into it, and the keycode table is expected to hold it for keys
// such as Super_L.
constexpr KeyCode kNone = machine::key::kNone;

// The checks compare these descriptions instead of raw codes, so a failure prints key names.
// `kNone` gets its own word before the lookup, since it is no key to look up.
std::string describe(KeyCode code) { return code == kNone ? "nothing" : machine::describeKeyCode(code); }

using testing::RecordedMapping;

RecordedMapping recordedXvfbMapping() { return testing::recordedKeyboardMapping("us"); }

TEST(X11Keys, XvfbsKeyboardMappingPlaysTheKeysOfThePcKeyboard) {
  const RecordedMapping m = recordedXvfbMapping();
  const X11Keymap keys(m.keysyms, m.minKeycode, 2, keymap::pc98Keymap());
  struct Row {
    int keycode;
    KeyCode expected;
    const char* why;
  };
  const std::vector<Row> rows = {
      {38, 0x1D, "a"},
      {50, 0x70, "Shift_L"},
      {62, 0x70, "Shift_R"},
      {37, 0x74, "Control_L"},
      {64, 0x73, "Alt_L"},
      {108, 0x73, "Alt_R"},
      {36, 0x1C, "Return"},
      {104, 0x1C, "KP_Enter"},
      {111, 0x3A, "Up"},
      {67, 0x62, "F1"},
      {95, 0x52, "F11"},
      {79, 0x42, "the keypad's 7 key"},
      {21, 0x0C, "US =, in the ^ key's place"},
      {49, 0x1A, "US `"},
      {102, 0x51, "Muhenkan, also in the us layout"},
      {133, kNone, "Super_L"},
      {94, 0x30, "the 102nd key's < >: the , key, which types < with SHIFT"},
      {121, kNone, "a media key"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(describe(keys.keyOf(static_cast<std::size_t>(row.keycode))), describe(row.expected))
        << "keycode " << row.keycode << ": " << row.why;
  }
}

TEST(X11Keys, ARecordedKeymapSensesTheHeldKeys) {
  // XQueryKeymap on Xvfb with Shift_L (50), a (38) and KP_Enter (104) held by xdotool.
  const KeymapBits keymap{0, 0, 0, 0, 0x40, 0, 0x04, 0, 0, 0, 0, 0, 0, 0x01};
  const RecordedMapping m = recordedXvfbMapping();
  const held::KeyGroups expected{0, 0, 0, 32 | 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  const held::KeyGroups groups = X11Keymap(m.keysyms, m.minKeycode, 2, keymap::pc98Keymap()).held(keymap);
  EXPECT_EQ(groups, expected) << "A and RETURN in group 3, SHIFT in group 14, nothing else";
}

// A stand-in X server: XQueryKeymap answers the keycodes held here.
KeymapBits gHeldKeycodes{};
// Reads the global at each call, so a test changes what X holds just by writing `gHeldKeycodes`.
// The display is ignored.
int answerQueryKeymap(Display*, char keys[32]) {
  std::copy(gHeldKeycodes.begin(), gHeldKeycodes.end(), keys);
  return 1;
}
// The display the tests pass is no real connection, so closing it must leave it alone.
int closeNothing(Display*) { return 0; }

std::unique_ptr<XlibCalls> standInXlib() {
  auto calls = std::make_unique<XlibCalls>();
  calls->queryKeymap = answerQueryKeymap;
  calls->closeDisplay = closeNothing;
  return calls;
}

// Keycodes of Xvfb's default (US) keyboard.
namespace xvfb {
// These are X keycodes, kept in a namespace of their own because the same names also stand for
// PC-9801 codes: `xvfb::kA` is 38, while `key::kA` is 0x1D.
constexpr int kShiftL = 50, kControlL = 37, kAltL = 64, kA = 38, kS = 39, kX = 53;
}  // namespace xvfb

TEST(X11Keys, ACaptureSensesTheKeysXHoldsWithTheBytesOnlyForATap) {
  struct Case {
    const char* what;
    const char* bytes;  // what xterm sends for it
    std::vector<int> held;  // the keycodes X holds at the sense
    std::set<KeyCode> sensed;
  };
  namespace key = machine::key;
  constexpr KeyCode kKpMinus = 0x40, kKpSlash = 0x41, kKp8 = 0x43, kKpStar = 0x45, kKpPlus = 0x49, kKpEqual = 0x4D,
                    kKpDot = 0x50, kCaret = 0x0C, kYen = 0x0D, kAt = 0x1A, kBracket = 0x1B, kSemicolon = 0x26,
                    kColon = 0x27, kCloseBracket = 0x28, kComma = 0x30, kX = 0x2A;
  const std::vector<Case> cases = {
      // The keypad, Num Lock on as Xvfb starts: xterm sends the characters the main keys send.
      {"KP *", "2a", {63}, {kKpStar}},
      {"Shift+KP *", "2a", {xvfb::kShiftL, 63}, {key::kShift, kKpStar}},
      {"KP +", "2b", {86}, {kKpPlus}},
      {"Shift+KP +", "2b", {xvfb::kShiftL, 86}, {key::kShift, kKpPlus}},
      {"KP -", "2d", {82}, {kKpMinus}},
      {"Shift+KP -", "2d", {xvfb::kShiftL, 82}, {key::kShift, kKpMinus}},
      {"KP /", "2f", {106}, {kKpSlash}},
      {"Shift+KP /", "2f", {xvfb::kShiftL, 106}, {key::kShift, kKpSlash}},
      {"KP =", "3d", {125}, {kKpEqual}},
      {"Shift+KP =", "3d", {xvfb::kShiftL, 125}, {key::kShift, kKpEqual}},
      {"KP .", "2e", {91}, {kKpDot}},
      {"Shift+KP . (KP_Delete: xterm sends Delete)", "1b 5b 33 7e", {xvfb::kShiftL, 91}, {key::kShift, kKpDot}},
      {"KP , (keycode 129, which X's keymap names KP_Decimal, as kitty then does)", "2e", {129}, {kKpDot}},
      {"Shift+KP ,", "2e", {xvfb::kShiftL, 129}, {key::kShift, kKpDot}},
      {"KP * in application keypad mode", "1b 4f 6a", {63}, {kKpStar}},
      {"KP 8 with Num Lock off: xterm sends Up", "1b 5b 41", {80}, {kKp8}},
      {"KP Enter", "0d", {104}, {key::kReturn}},
      // US keys whose legends differ from JIS: the key X's keysyms name.
      {"US =", "3d", {21}, {kCaret}},
      {"US Shift+= (+)", "2b", {xvfb::kShiftL, 21}, {key::kShift, kCaret}},
      {"US '", "27", {48}, {kColon}},
      {"US Shift+' (\")", "22", {xvfb::kShiftL, 48}, {key::kShift, kColon}},
      {"US `", "60", {49}, {kAt}},
      {"US Shift+` (~)", "7e", {xvfb::kShiftL, 49}, {key::kShift, kAt}},
      {"US [", "5b", {34}, {kBracket}},
      {"US Shift+[ ({)", "7b", {xvfb::kShiftL, 34}, {key::kShift, kBracket}},
      {"US ]", "5d", {35}, {kCloseBracket}},
      {"US Shift+] (})", "7d", {xvfb::kShiftL, 35}, {key::kShift, kCloseBracket}},
      {"US \\", "5c", {51}, {kYen}},
      {"US Shift+\\ (|)", "7c", {xvfb::kShiftL, 51}, {key::kShift, kYen}},
      {"US ;", "3b", {47}, {kSemicolon}},
      {"US Shift+; (:)", "3a", {xvfb::kShiftL, 47}, {key::kShift, kSemicolon}},
      // Modifiers count while X holds them, and only then.
      {"SHIFT held with a", "41", {xvfb::kShiftL, xvfb::kA}, {key::kShift, key::kA}},
      {"Ctrl+A", "01", {xvfb::kControlL, xvfb::kA}, {key::kCtrl, key::kA}},
      {"Alt+x", "1b 78", {xvfb::kAltL, xvfb::kX}, {key::kGrph, kX}},
      {"S held from before, then a", "61", {xvfb::kS, xvfb::kA}, {key::kS, key::kA}},
      // A quick tap, up before the sense: the key X names for what the bytes typed stands in,
      // without the modifiers they prove.
      {"US = tapped", "3d", {}, {kCaret}},
      {"Shift+a tapped, both up", "41", {}, {key::kA}},
      {"Ctrl+A tapped, both up", "01", {}, {key::kA}},
      {"KP * tapped: KP_Multiply types * unshifted, the 8 key only shifted", "2a", {}, {kKpStar}},
      {"Up tapped", "1b 5b 41", {}, {key::kUp}},
      {"a tapped while S is held", "61", {xvfb::kS}, {key::kS, key::kA}},
      {"< on the 102nd key: the , key, which types < with SHIFT", "3c", {94}, {kComma}},
  };
  const RecordedMapping m = recordedXvfbMapping();
  const X11Keymap xvfb(m.keysyms, m.minKeycode, 2, keymap::pc98Keymap());
  for (const Case& c : cases) {
    testing::TypedWhileHeld rig;
    gHeldKeycodes.fill(0);
    for (int keycode : c.held) {
      gHeldKeycodes[static_cast<std::size_t>(keycode / 8)] |= static_cast<char>(1 << (keycode % 8));
    }
    X11HeldKeySource source(X11Connection{standInXlib(), reinterpret_cast<Display*>(&gHeldKeycodes), xvfb, ""},
                            rig.keyboard);
    rig.prepareFor(source);
    EXPECT_NE(rig.type(testing::hex(c.bytes)), "") << c.what << ": the bytes make a key string";
    const std::set<KeyCode> sensed = testing::TypedWhileHeld::sensed(source);
    EXPECT_EQ(sensed, c.sensed) << c.what << "\n  sensed: " << testing::describeKeys(sensed)
                                << "\n  stored: " << testing::TypedWhileHeld::bindingOf(sensed);
  }
}

TEST(X11Keys, TheKeyboardProtocolGetsTheKeysItHasNoNumberForFromX) {
  // A Japanese keyboard on X's jp layout, in a terminal that speaks the keyboard protocol:
  // it reports the ro key as the backslash the ¥ key types too, and Henkan not at all.
  struct Case {
    const char* what;
    const char* reports;    // what the terminal reported, in hex
    std::vector<int> held;  // the keycodes X holds at the sense
    std::set<KeyCode> sensed;
  };
  constexpr int kRo = 97, kYen = 132, kHenkan = 100, kZ = 52;
  constexpr KeyCode kRoKey = 0x33, kYenKey = 0x0D, kXfer = 0x35, kZKey = 0x29;
  const std::vector<Case> cases = {
      {"the ro key, held", "1b 5b 39 32 75", {kRo}, {kRoKey}},
      {"the ¥ key, held", "1b 5b 39 32 75", {kYen}, {kYenKey}},
      {"a backslash tapped, both up: ¥, the bytes' key", "1b 5b 39 32 75", {}, {kYenKey}},
      {"Henkan held with z", "1b 5b 31 32 32 75", {kHenkan, kZ}, {kXfer, kZKey}},
      {"z alone", "1b 5b 31 32 32 75", {kZ}, {kZKey}},
  };
  const testing::RecordedMapping jp = testing::recordedKeyboardMapping("jp");
  for (const Case& c : cases) {
    machine::KeyboardSide keyboard;
    TerminalInput input(keyboard);
    input.useKeyboardProtocol();
    gHeldKeycodes.fill(0);
    for (int keycode : c.held) {
      gHeldKeycodes[static_cast<std::size_t>(keycode / 8)] |= static_cast<char>(1 << (keycode % 8));
    }
    KittyWithX11HeldKeySource source(
        X11Connection{standInXlib(), reinterpret_cast<Display*>(&gHeldKeycodes),
                      X11Keymap(jp.keysyms, jp.minKeycode, 2, keymap::pc98Keymap()), ""},
        keyboard, keymap::pc98Keymap());
    host::keys::UnplayedKeys unplayed;
    input.player().use(keymap::pc98Keymap(), *source.layout(), unplayed);
    input.feed(testing::hex(c.reports), testing::kT0);
    input.handOver(platform::run::Host::PumpPoint::PollKey);
    const std::set<KeyCode> sensed = testing::TypedWhileHeld::sensed(source);
    EXPECT_EQ(sensed, c.sensed) << c.what << "\n  sensed: " << testing::describeKeys(sensed);
  }
}

TEST(X11Keys, TheXServerIsAskedOnlyWhenItIsTheTerminalsOwn) {
  struct Row {
    // The rows fill it in this order: DISPLAY, WINDOWID, the Wayland display, and whether the
    // session runs over ssh.
    held::X11Surroundings s;
    bool forced;
    bool used;
    const char* why;
  };
  // Together the rows fix the precedence: a missing DISPLAY rules X out even when forced, WINDOWID
  // then outweighs both Wayland and ssh, and without it either of those is a reason against X.
  // Forcing overrides the ssh reason.
  const std::vector<Row> rows = {
      {{std::nullopt, "123", std::nullopt, false}, false, false, "no DISPLAY, nothing to open"},
      {{std::nullopt, std::nullopt, std::nullopt, false}, true, false, "forcing cannot make up a display"},
      {{":0", "123", std::nullopt, false}, false, true, "the terminal names its X window"},
      {{":0", "123", "wayland-0", true}, false, true, "WINDOWID outweighs the rest: the terminal is an X client"},
      {{":0", std::nullopt, std::nullopt, false}, false, true, "a local X session"},
      {{":0", std::nullopt, "wayland-0", false}, false, false, "a Wayland terminal: X sees none of its keys"},
      {{"localhost:10.0", std::nullopt, std::nullopt, true}, false, false, "over ssh the display may be elsewhere"},
      {{"localhost:10.0", std::nullopt, std::nullopt, true}, true, true, "unless the user asks for it"},
  };
  for (const Row& row : rows) {
    // X is used when no reason comes back. Only the presence of a reason is checked, so its
    // wording can change freely.
    EXPECT_EQ(!reasonAgainstX11(row.s, row.forced).has_value(), row.used) << row.why;
  }
}

}  // namespace
}  // namespace tarv::host::keys::x11
