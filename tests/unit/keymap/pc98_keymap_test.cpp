// The pc98 keymap: a PC-9801 keyboard laid over the host's. Keys by the keysym their layout
// gives them, as X names them; keys whose symbol is unknown (a source that sees places alone)
// by their place, the JIS key there.

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <string>
#include <vector>

#include "keymap/keymap.h"
#include "keymap/places.h"
#include "machine/key_legends.h"

namespace tarv::keymap {
namespace {

using machine::KeyCode;
constexpr KeyCode kNone = machine::key::kNone;

std::string describe(KeyCode code) { return code == kNone ? "nothing" : machine::describeKeyCode(code); }

TEST(Pc98Keymap, KeysymsPlayTheKeysTheyName) {
  struct Row {
    unsigned long unshifted, shifted;
    KeyCode expected;
    const char* why;
  };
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
      {0x3c, 0x3e, 0x30, "< is typed unshifted by no PC-9801 key: the , key, which types it with SHIFT"},
      {0x26, 0x31, 0x06, "AZERTY's & (unshifted on its 1 key): the 6 key, which types it with SHIFT"},
      {0xe4, 0xc4, 0x27, "another Latin letter (German ä): the key in its place, here the : key's"},
      {0x1008ff12, 0, kNone, "a media keysym"},
  };
  for (const Row& row : rows) {
    // The German ä sits in the place of the : key (KEY_APOSTROPHE).
    const HostKey key{row.unshifted == 0xe4 ? place::kApostrophe : kUnknownPlace, static_cast<Keysym>(row.unshifted),
                      static_cast<Keysym>(row.shifted)};
    EXPECT_EQ(describe(pc98Keymap().pc98KeyFor(key, HostKeyState{})), describe(row.expected))
        << std::hex << row.unshifted << " " << row.shifted << ": " << row.why;
  }
}

TEST(Pc98Keymap, AKeyWithNoSymbolPlaysTheJisKeyInItsPlace) {
  struct Row {
    unsigned evdev;
    KeyCode expected;
    const char* why;
  };
  const std::vector<Row> rows = {
      {KEY_A, 0x1D, "a letter"},
      {KEY_LEFTSHIFT, 0x70, "both Shift keys are SHIFT"},
      {KEY_RIGHTSHIFT, 0x70, "both Shift keys are SHIFT"},
      {KEY_RIGHTALT, 0x73, "Alt is GRPH"},
      {KEY_RIGHTCTRL, 0x74, "both Ctrl keys are CTRL"},
      {KEY_CAPSLOCK, 0x71, "CAPS"},
      {KEY_KATAKANAHIRAGANA, 0x72, "カナ"},
      {KEY_HENKAN, 0x35, "XFER"},
      {KEY_MUHENKAN, 0x51, "NFER"},
      {KEY_YEN, 0x0D, "the ¥ key"},
      {KEY_RO, 0x33, "the ro key: by its key code, which X and kitty cannot tell from ¥"},
      {KEY_LEFTBRACE, 0x1A, "JIS @ stands where US [ is"},
      {KEY_BACKSLASH, 0x28, "JIS ] stands left of Enter"},
      {KEY_PAGEDOWN, 0x36, "ROLL UP"},
      {KEY_END, 0x3F, "HELP"},
      {KEY_PAUSE, 0x60, "STOP"},
      {KEY_SYSRQ, 0x61, "Print Screen is COPY"},
      {KEY_F13, 0x54, "vf·3"},
      {KEY_KPENTER, 0x1C, "keypad Enter is RETURN"},
      {KEY_KPJPCOMMA, 0x4F, "KP ,"},
      {KEY_KP5, 0x47, "keypad keys whatever Num Lock does"},
      {KEY_LEFTMETA, kNone, "no PC-9801 key"},
      {KEY_GRAVE, kNone, "the Zenkaku/Hankaku key has no PC-9801 key"},
      {KEY_MAX, kNone, "the last code"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(describe(pc98Keymap().pc98KeyFor(HostKey{static_cast<Place>(row.evdev)}, HostKeyState{})),
              describe(row.expected))
        << "evdev " << row.evdev << ": " << row.why;
  }
}

}  // namespace
}  // namespace tarv::keymap
