// Each keymap through its seam, a host key (place and symbols, on X's us or jp layout) in,
// PC-9801 keys out, for the rows where the emulators' default tables differ from each other
// and from pc98; then the settings that change a table.

#include "keymap/emulator_keymaps.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <string>
#include <vector>

#include "keymap/host_layout.h"
#include "keymap/places.h"
#include "machine/key_legends.h"

namespace tarv::keymap {
namespace {

using machine::KeyCode;
constexpr KeyCode kNone = machine::key::kNone;
constexpr KeyCode kAt = 0x1A, kBracket = 0x1B, kCloseBracket = 0x28, kYen = 0x0D, kCaret = 0x0C, kMinus = 0x0B,
                  kColon = 0x27, kSeven = 0x07, kTwo = 0x02, kRo = 0x33, kXfer = 0x35, kNfer = 0x51, kHelp = 0x3F,
                  kCopy = 0x61, kStop = 0x60, kGrph = 0x73, kCtrl = 0x74, kKana = 0x72, kReturn = 0x1C,
                  kKpEqual = 0x4D, kKpDot = 0x50, kIns = 0x38, kVf1 = 0x52, kVf2 = 0x53, kF1 = 0x62,
                  kRollDown = 0x37, kRollUp = 0x36, kKp1 = 0x4A, kEsc = 0x00;

std::string describe(KeyCode code) { return code == kNone ? "nothing" : machine::describeKeyCode(code); }

struct Keymaps {
  std::unique_ptr<Keymap> np2kai = makeNp2kaiKeymap({});
  std::unique_ptr<Keymap> xnp2kai = makeXnp2kaiKeymap({});
  std::unique_ptr<Keymap> dosboxIbm = makeDosboxXKeymap({true, std::nullopt});
  std::unique_ptr<Keymap> dosboxJis = makeDosboxXKeymap({false, std::nullopt});
  std::unique_ptr<Keymap> mame = makeMameKeymap({});
};

TEST(EmulatorKeymaps, EachPlaysTheKeyItsEmulatorSendsWhereTheyDiffer) {
  struct Row {
    const char* what;
    bool jp;  // on the jp layout, else us
    unsigned place;
    bool shift, numLock;
    KeyCode pc98, np2kai, xnp2kai, dosboxIbm, dosboxJis, mame;
  };
  const Row rows[] = {
      {"F11", false, KEY_F11, false, true, kVf1, kNone, kNone, kNone, kNone, kNone},
      {"F12", false, KEY_F12, false, true, kVf2, kNone, kNone, kNone, kNone, kNone},
      {"left Alt", false, KEY_LEFTALT, false, true, kGrph, kNfer, kNfer, kGrph, kGrph, kGrph},
      {"right Alt", false, KEY_RIGHTALT, false, true, kGrph, kXfer, kXfer, kGrph, kGrph, kGrph},
      {"right Ctrl", false, KEY_RIGHTCTRL, false, true, kCtrl, kGrph, kGrph, kCtrl, kCtrl, kCtrl},
      {"US [", false, KEY_LEFTBRACE, false, true, kBracket, kAt, kBracket, kBracket, kAt, kBracket},
      {"US ]", false, KEY_RIGHTBRACE, false, true, kCloseBracket, kBracket, kCloseBracket, kCloseBracket, kBracket,
       kCloseBracket},
      {"US \\", false, KEY_BACKSLASH, false, true, kYen, kCloseBracket, kYen, kYen, kCloseBracket, kYen},
      {"US `", false, KEY_GRAVE, false, true, kAt, kNone, kAt, kAt, kEsc, kAt},
      {"US =", false, KEY_EQUAL, false, true, kCaret, kCaret, kMinus, kCaret, kCaret, kCaret},
      {"US '", false, KEY_APOSTROPHE, false, true, kColon, kColon, kSeven, kColon, kColon, kColon},
      {"US Shift+2 (@)", false, KEY_2, true, true, kTwo, kTwo, kAt, kTwo, kTwo, kTwo},
      {"End", false, KEY_END, false, true, kHelp, kHelp, kHelp, kNone, kHelp, kHelp},
      {"Print Screen", false, KEY_SYSRQ, false, true, kCopy, kCopy, kF1, kNone, kCopy, kNone},
      {"Pause", false, KEY_PAUSE, false, true, kStop, kStop, kStop, kStop, kStop, kNone},
      {"Insert", false, KEY_INSERT, false, true, kIns, kIns, kNone, kIns, kIns, kIns},
      {"Page Up", false, KEY_PAGEUP, false, true, kRollDown, kRollDown, kRollDown, kRollDown, kRollDown, kRollDown},
      {"Page Down", false, KEY_PAGEDOWN, false, true, kRollUp, kRollUp, kRollUp, kRollUp, kRollUp, kRollUp},
      {"keypad Enter", false, KEY_KPENTER, false, true, kReturn, kReturn, kReturn, kReturn, kReturn, kKpEqual},
      {"KP =", false, KEY_KPEQUAL, false, true, kKpEqual, kKpEqual, kNone, kKpEqual, kKpEqual, kNone},
      {"KP , (X names it KP_Decimal)", false, KEY_KPCOMMA, false, true, kKpDot, kKpDot, kKpDot, kKpDot, kKpDot,
       kKpDot},
      {"KP 1, Num Lock on", false, KEY_KP1, false, true, kKp1, kKp1, kKp1, kKp1, kKp1, kKp1},
      {"KP 1, Num Lock off: KP_End", false, KEY_KP1, false, false, kKp1, kKp1, kHelp, kKp1, kKp1, kKp1},
      {"Left Super", false, KEY_LEFTMETA, false, true, kNone, kNone, kNone, kNone, kNone, kNone},
      {"Henkan", true, KEY_HENKAN, false, true, kXfer, kNone, kXfer, kNone, kXfer, kNone},
      {"Muhenkan", true, KEY_MUHENKAN, false, true, kNfer, kNone, kNfer, kNone, kNfer, kNone},
      {"Katakana/Hiragana", true, KEY_KATAKANAHIRAGANA, false, true, kKana, kNone, kKana, kNone, kNone, kNone},
      {"JIS ro", true, KEY_RO, false, true, kRo, kRo, kYen, kNone, kRo, kNone},
      {"JIS Shift+ro (_)", true, KEY_RO, true, true, kRo, kRo, kRo, kNone, kRo, kNone},
      {"JIS ¥", true, KEY_YEN, false, true, kYen, kYen, kYen, kYen, kYen, kNone},
      {"JIS @", true, KEY_LEFTBRACE, false, true, kAt, kAt, kAt, kBracket, kAt, kBracket},
      {"JIS Hankaku/Zenkaku", true, KEY_GRAVE, false, true, kNone, kNone, kNone, kAt, kEsc, kAt},
  };
  const Keymaps k;
  for (const Row& row : rows) {
    const HostLayout& layout = row.jp ? jpLayout() : usLayout();
    const HostKey key = layout.keyAt(static_cast<Place>(row.place));
    const HostKeyState state{row.shift, row.numLock};
    const auto check = [&](const Keymap& keymap, KeyCode expected, const char* which) {
      EXPECT_EQ(describe(keymap.pc98KeyFor(key, state)), describe(expected)) << row.what << " under " << which;
    };
    check(pc98Keymap(), row.pc98, "pc98");
    check(*k.np2kai, row.np2kai, "np2kai");
    check(*k.xnp2kai, row.xnp2kai, "xnp2kai");
    check(*k.dosboxIbm, row.dosboxIbm, "dosbox-x, IBM layout");
    check(*k.dosboxJis, row.dosboxJis, "dosbox-x, JIS layout");
    check(*k.mame, row.mame, "mame");
  }
}

TEST(EmulatorKeymaps, TheSettingsChangeTheirTables) {
  const HostKey pageUp = usLayout().keyAt(KEY_PAGEUP);
  const HostKey grave = usLayout().keyAt(KEY_GRAVE);
  const HostKey yen = jpLayout().keyAt(KEY_YEN);
  const HostKey f12 = usLayout().keyAt(KEY_F12);
  const HostKey apostrophe = usLayout().keyAt(KEY_APOSTROPHE);
  const HostKeyState none{};

  Np2kaiSettings rollNotSwapped;
  rollNotSwapped.xrollkey = false;
  EXPECT_EQ(describe(makeNp2kaiKeymap(rollNotSwapped)->pc98KeyFor(pageUp, none)), describe(kRollUp))
      << "xrollkey = false: Page Up plays ROLL UP";
  Np2kaiSettings us101;
  us101.keyboard101 = true;
  EXPECT_EQ(describe(makeNp2kaiKeymap(us101)->pc98KeyFor(grave, none)), describe(kYen)) << "the 101 table's ` is ¥";
  EXPECT_EQ(describe(makeNp2kaiKeymap(us101)->pc98KeyFor(yen, none)), describe(kNone)) << "and it has no ¥ key";

  Xnp2kaiSettings f12Copy;
  f12Copy.f12Copy = 1;
  EXPECT_EQ(describe(makeXnp2kaiKeymap(f12Copy)->pc98KeyFor(f12, none)), describe(kCopy)) << "F12_COPY = 1";
  f12Copy.f12Copy = 8;
  EXPECT_EQ(describe(makeXnp2kaiKeymap(f12Copy)->pc98KeyFor(f12, none)), describe(kNone)) << "F12_COPY past 7";
  Xnp2kaiSettings ascii;
  ascii.keyboard101 = true;
  EXPECT_EQ(describe(makeXnp2kaiKeymap(ascii)->pc98KeyFor(apostrophe, none)), describe(kColon))
      << "the 101 table reads a US layout's ' as the : key";

  // key.txt: F10 plays vf·1, and a slot with no key left sends nothing.
  Np2kaiSettings keyTxt;
  keyTxt.slots.set(0x6B, {kVf1});
  keyTxt.slots.set(0x00, {});
  const std::unique_ptr<Keymap> remapped = makeNp2kaiKeymap(keyTxt);
  EXPECT_EQ(describe(remapped->pc98KeyFor(usLayout().keyAt(KEY_F10), none)), describe(kVf1));
  EXPECT_EQ(describe(remapped->pc98KeyFor(usLayout().keyAt(KEY_ESC), none)), describe(kNone));
  Np2kaiSettings windows;
  windows.slots.set(0x77, {0x52, 0x53, 0x74});  // LWIN = VF1 VF2 CTRL
  const Pc98Keys three = makeNp2kaiKeymap(windows)->pc98KeysFor(usLayout().keyAt(KEY_LEFTMETA), none);
  EXPECT_EQ(three.size(), 3u) << "the Windows key, silent by default, plays the three keys key.txt gives it";
  EXPECT_EQ(describe(three.last()), describe(kCtrl));

  // DOSBox-X's mapper file replaces every default binding.
  const std::unique_ptr<Keymap> mapped =
      makeDosboxXKeymap({false, std::vector<DosboxXBinding>{{"key_vf1", {68}}, {"KEY_STOP", {sdl::kScrollLock}}}});
  EXPECT_EQ(describe(mapped->pc98KeyFor(usLayout().keyAt(KEY_F11), none)), describe(kVf1));
  EXPECT_EQ(describe(mapped->pc98KeyFor(usLayout().keyAt(KEY_SCROLLLOCK), none)), describe(kStop));
  EXPECT_EQ(describe(mapped->pc98KeyFor(usLayout().keyAt(KEY_A), none)), describe(kNone)) << "A lost its binding";

  // MAME: a key's sequence from the cfg replaces its default; one key code of a chord is no key.
  MameSettings cfg;
  cfg.sequences.push_back({kStop, {{"KEYCODE_PAUSE"}}});
  cfg.sequences.push_back({kGrph, {{"KEYCODE_RALT"}}});
  cfg.sequences.push_back({kNfer, {{"KEYCODE_LWIN"}, {"KEYCODE_LSHIFT", "KEYCODE_Z"}}});
  const std::unique_ptr<Keymap> mame = makeMameKeymap(cfg);
  EXPECT_EQ(describe(mame->pc98KeyFor(usLayout().keyAt(KEY_PAUSE), none)), describe(kStop));
  EXPECT_EQ(describe(mame->pc98KeyFor(usLayout().keyAt(KEY_LEFTALT), none)), describe(kNone)) << "GRPH: right Alt only";
  EXPECT_EQ(describe(mame->pc98KeyFor(usLayout().keyAt(KEY_LEFTMETA), none)), describe(kNfer));
  EXPECT_EQ(describe(mame->pc98KeyFor(usLayout().keyAt(KEY_Z), none)), describe(0x29)) << "Z stays Z alone";
  MameSettings off;
  off.keyboardDisabled = true;
  EXPECT_EQ(describe(makeMameKeymap(off)->pc98KeyFor(usLayout().keyAt(KEY_A), none)), describe(kNone));
}

TEST(EmulatorKeymaps, MamesPortsAreTheMatrix) {
  EXPECT_EQ(mamePortKey(":keyb:KEY6", 32), std::optional<KeyCode>(kXfer));
  EXPECT_EQ(mamePortKey(":keyb:KEYC", 1), std::optional<KeyCode>(kStop));
  EXPECT_EQ(mamePortKey(":keyb:KEY6", 48), std::nullopt) << "two bits are no one key";
  EXPECT_EQ(mamePortKey("keyb:KEY6", 32), std::nullopt) << "the tag as MAME writes it, colon first";
  EXPECT_EQ(mameKeycodeScancode("KEYCODE_F15"), std::optional<SdlScancode>(106));
  EXPECT_EQ(mameKeycodeScancode("KEYCODE_F21"), std::nullopt);
}

}  // namespace
}  // namespace tarv::keymap
