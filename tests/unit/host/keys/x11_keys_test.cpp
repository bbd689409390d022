// The X11 source's mapping: X keysyms to PC-9801 keys, a whole keyboard mapping recorded
// from Xvfb, an XQueryKeymap answer recorded there with keys held, what the source senses
// when a key's bytes come while X holds keys (a stand-in X server answering XQueryKeymap),
// and when the X server is to be asked at all.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/keys/x11/x11_held_keys.h"
#include "host/keys/x11/x11_keysyms.h"
#include "machine/key_legends.h"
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

// The recorded mapping beside this file, as XGetKeyboardMapping gave it (two keysyms per
// keycode kept).
struct RecordedMapping {
  // X keycodes run from 8 to 255, so the list covers 248 keycodes and holds 496 keysyms.
  int minKeycode = 8;
  // Keycode k has its unshifted keysym at 2 * (k - minKeycode) and the shifted one right after:
  // keycode 38 is at 60 and 61.
  std::vector<KeySym> keysyms;  // two per keycode from minKeycode
};

// Needs the source tree at run time, because the text file is found through `__FILE__`. A file
// that cannot be opened fails the test but does not stop it: the mapping comes back full of zeros
// and the later checks fail too.
RecordedMapping recordedXvfbMapping() {
  std::string path = __FILE__;
  // With no slash in the path, `rfind` gives npos, and adding 1 wraps it to 0: the directory part
  // is then empty and the file is looked for in the working directory.
  path = path.substr(0, path.rfind('/') + 1) + "xvfb_keyboard_mapping.txt";
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  RecordedMapping m;
  // 0 is X's NoSymbol, so a keycode the file does not list reads as a key without keysyms.
  m.keysyms.assign(2 * (256 - m.minKeycode), 0);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int keycode = 0;
    KeySym unshifted = 0, shifted = 0;
    // The keycode is decimal and the keysyms hexadecimal, so the base has to change between them.
    // A line with only one keysym leaves `shifted` at 0.
    fields >> std::dec >> keycode >> std::hex >> unshifted >> shifted;
    // Nothing checks the range here: the file may only list keycodes from 8 to 255. Keycode 38
    // gives row 30.
    const auto row = static_cast<std::size_t>(keycode - m.minKeycode);
    m.keysyms[2 * row] = unshifted;
    m.keysyms[2 * row + 1] = shifted;
  }
  return m;
}

// The two keysyms have to be judged together, as one alone can be ambiguous: 0x5c is the ¥ key
// beside 0x7c but the ro key beside 0x5f.
TEST(X11Keys, KeysymsPlayTheirPc98Keys) {
  struct Row {
    // 0 in `shifted` means the key has no second keysym.
    KeySym unshifted, shifted;
    KeyCode expected;
    const char* why;
  };
  // An expected code is 8 * group + bit: 0x1D is group 3, bit 5, which a sense shows as mask 32,
  // and 0x70 is group 14, bit 0.
  const std::vector<Row> rows = {
      {0x61, 0x41, 0x1D, "a letter by its small keysym"},
      {0xffe1, 0, 0x70, "Shift_L"},
      {0xffe2, 0, 0x70, "Shift_R: one SHIFT for both"},
      {0xffe9, 0xffe7, 0x73, "Alt_L is GRPH"},
      {0xffe8, 0, 0x73, "Meta_R is GRPH too"},
      {0xfe03, 0, 0x73, "AltGr is GRPH"},
      {0xffe4, 0, 0x74, "Control_R"},
      {0xffe5, 0, 0x71, "Caps_Lock"},
      {0xff30, 0xffe5, 0x71, "a Japanese layout's Eisu_toggle is the CAPS key"},
      {0xff27, 0, 0x72, "Hiragana_Katakana is カナ"},
      {0xff23, 0, 0x35, "Henkan_Mode is XFER"},
      {0xff22, 0, 0x51, "Muhenkan is NFER"},
      {0xff56, 0, 0x36, "Next (Page Down) is ROLL UP"},
      {0xff55, 0, 0x37, "Prior (Page Up) is ROLL DOWN"},
      {0xff57, 0, 0x3F, "End is HELP"},
      {0xff13, 0xff6b, 0x60, "Pause is STOP"},
      {0xff61, 0xff15, 0x61, "Print is COPY"},
      {0xffc8, 0, 0x52, "F11 is vf·1"},
      {0xffcc, 0, 0x56, "F15 is vf·5"},
      {0xff95, 0xffb7, 0x42, "KP_Home, the 7 key with Num Lock off"},
      {0xffac, 0, 0x4F, "KP_Separator is KP ,"},
      {0xff8d, 0, 0x1C, "KP_Enter is RETURN"},
      {0x5c, 0x7c, 0x0D, "backslash with bar: the ¥ key"},
      {0x5c, 0x5f, 0x33, "backslash with underscore: a Japanese layout's ro key"},
      {0xa5, 0x7c, 0x0D, "the yen keysym"},
      {0x40, 0x60, 0x1A, "a Japanese layout's @ key"},
      {0x3a, 0x2a, 0x27, "a Japanese layout's : key"},
      {0x5e, 0x7e, 0x0C, "a Japanese layout's ^ key"},
      {0x3d, 0x2b, 0x0C, "a US layout's = key stands where ^ is"},
      {0x60, 0x7e, 0x1A, "a US layout's ` key, read as @"},
      {0x27, 0x22, 0x27, "a US layout's ' key stands where : is"},
      {0x20, 0, 0x34, "space"},
      {0xffeb, 0, kNone, "Super_L: no such PC-9801 key"},
      {0x3c, 0x3e, kNone, "< is typed unshifted by no PC-9801 key"},
      {0x1008ff12, 0, kNone, "a media keysym"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(describe(pc98KeyForKeysyms(row.unshifted, row.shifted).value_or(kNone)), describe(row.expected))
        << std::hex << row.unshifted << " " << row.shifted << ": " << row.why;
  }
}

TEST(X11Keys, XvfbsKeyboardMappingPlaysTheKeysOfThePcKeyboard) {
  const RecordedMapping m = recordedXvfbMapping();
  // The 2 is the number of keysyms per keycode and has to match how `recordedXvfbMapping` lays
  // them out, or every row after the first is read from the wrong place.
  const KeycodeTable table = keycodeTableFrom(m.keysyms, m.minKeycode, 2);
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
      {94, kNone, "the 102nd key's < >"},
      {121, kNone, "a media key"},
  };
  for (const Row& row : rows) {
    // The table is indexed by the X keycode itself, without taking off `minKeycode` as the keysym
    // list requires.
    EXPECT_EQ(describe(table[static_cast<std::size_t>(row.keycode)]), describe(row.expected))
        << "keycode " << row.keycode << ": " << row.why;
  }
}

TEST(X11Keys, ARecordedKeymapSensesTheHeldKeys) {
  // XQueryKeymap on Xvfb with Shift_L (50), a (38) and KP_Enter (104) held by xdotool.
  const KeymapBits keymap{0, 0, 0, 0, 0x40, 0, 0x04, 0, 0, 0, 0, 0, 0, 0x01};
  // In the keymap, keycode k is bit k % 8 of byte k / 8: 38 is 0x40 in byte 4, 50 is 0x04 in byte
  // 6, and 104 is 0x01 in byte 13.
  const RecordedMapping m = recordedXvfbMapping();
  // A is 0x1D, so 32 in group 3; RETURN is 0x1C, so 16 in the same group; SHIFT is 0x70, so 1 in
  // group 14.
  const held::KeyGroups expected{0, 0, 0, 32 | 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  const held::KeyGroups groups = X11Keymap(m.keysyms, m.minKeycode, 2).held(keymap);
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

// Each case has two independent inputs, the terminal's bytes and the keycodes X holds. When a held
// key accounts for the bytes, only X's keys are expected: Up's bytes with keycode 80 held give KP
// 8 and not Up. Otherwise the key for the bytes joins whatever X holds.
TEST(X11Keys, ACaptureSensesTheKeysXHoldsWithTheBytesOnlyForATap) {
  struct Case {
    const char* what;
    const char* bytes;  // what xterm sends for it
    // Empty for a tap: the bytes arrive, but X no longer holds the key.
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
      {"< on the 102nd key, which plays no PC-9801 key: the key X names for < stands in", "3c", {94}, {kComma}},
  };
  const RecordedMapping m = recordedXvfbMapping();
  // One keymap serves all the cases, since only X's answer and the bytes differ between them.
  const X11Keymap keymap(m.keysyms, m.minKeycode, 2);
  for (const Case& c : cases) {
    // A new rig for each case, so no keystroke or hold of the last one is left in the input path.
    testing::TypedWhileHeld rig;
    // The bits are global and outlive the case, and the loop below only sets bits, so they must be
    // cleared first.
    gHeldKeycodes.fill(0);
    for (int keycode : c.held) {
      // OR keeps keys that share a byte: Control_L (37) and a (38) are both in byte 4, 0x20 and
      // 0x40, giving 0x60.
      gHeldKeycodes[static_cast<std::size_t>(keycode / 8)] |= static_cast<char>(1 << (keycode % 8));
    }
    X11HeldKeySource source(standInXlib(), reinterpret_cast<Display*>(&gHeldKeycodes), keymap, rig.keyboard);
    // Typing has to come before the sense, as in a capture. An empty key string would mean that no
    // key was stored for the tool to take.
    EXPECT_NE(rig.type(testing::hex(c.bytes)), "") << c.what << ": the bytes make a key string";
    const std::set<KeyCode> sensed = testing::TypedWhileHeld::sensed(source);
    // The whole set is compared, while the stored binding is only printed. For Shift+KP * that is
    // group 14, mask 1, because SHIFT's group is higher than the keypad key's group 8.
    EXPECT_EQ(sensed, c.sensed) << c.what << "\n  sensed: " << testing::describeKeys(sensed)
                                << "\n  stored: " << testing::TypedWhileHeld::bindingOf(sensed);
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
