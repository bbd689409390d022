// The choice of the player's emulator, and the keymap made from its files: in a home the test
// sets up (support/stand_in_surroundings.h), never the machine's own.

#include "emulators/emulator_keys.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <string>
#include <vector>

#include "emulators/layout_guess.h"
#include "machine/key_legends.h"
#include "support/stand_in_surroundings.h"

namespace tarv::emulators {
namespace {

using machine::KeyCode;
using testing::StandInSurroundings;
constexpr KeyCode kNone = machine::key::kNone;

std::string describe(KeyCode code) { return code == kNone ? "nothing" : machine::describeKeyCode(code); }

const std::string kHome = "/home/player";
const std::string kNp2kaiCfg = kHome + "/.config/sdlnp21kai/np21kai.cfg";
const std::string kXnp2kaiRc = kHome + "/.config/xnp2kai/xnp2kairc";
const std::string kDosboxConf = kHome + "/.config/dosbox-x/dosbox-x-2026.08.02.conf";
const std::string kMameCfg = kHome + "/.mame/cfg/pc9801rs.cfg";
const std::string kTarvConf = kHome + "/.config/tarv/tarv.conf";

EmulatorKeys chosen(const StandInSurroundings& s, std::optional<std::string> commandLine = std::nullopt) {
  auto result = emulatorKeys(commandLine, s);
  EXPECT_TRUE(std::holds_alternative<EmulatorKeys>(result));
  return std::holds_alternative<EmulatorKeys>(result) ? std::move(std::get<EmulatorKeys>(result)) : EmulatorKeys{};
}

// What the chosen keymap plays for a key of the layout tarv took.
KeyCode played(const EmulatorKeys& keys, unsigned place) {
  return keys.keymap().pc98KeyFor(keys.layout->keyAt(static_cast<keymap::Place>(place)), keymap::HostKeyState{});
}

TEST(EmulatorKeys, TheFirstThatNamesOneChoosesIt) {
  struct Case {
    const char* why;
    std::optional<std::string> commandLine;
    std::optional<std::string> variable;
    std::optional<std::string> settings;
    bool np2kaiFound;
    std::string emulator;
    ChosenBy by;
  };
  const Case cases[] = {
      {"nothing names one, nothing is found", {}, {}, {}, false, "pc98", ChosenBy::Default},
      {"the one emulator found", {}, {}, {}, true, "np2kai", ChosenBy::FoundSettings},
      {"tarv's settings over what is found", {}, {}, "emulator = mame\n", true, "mame", ChosenBy::SettingsFile},
      {"the variable over the settings", {}, "xnp2kai", "emulator = mame\n", true, "xnp2kai", ChosenBy::Environment},
      {"an empty variable names none", {}, "", "emulator = mame\n", false, "mame", ChosenBy::SettingsFile},
      {"the command line over everything", "DOSBOX-X", "xnp2kai", "emulator = mame\n", true, "dosbox-x",
       ChosenBy::CommandLine},
      {"pc98 named is pc98 chosen", "pc98", {}, {}, true, "pc98", ChosenBy::CommandLine},
  };
  for (const Case& c : cases) {
    StandInSurroundings s;
    if (c.variable) s.variables["TARV_EMULATOR"] = *c.variable;
    if (c.settings) s.files[kTarvConf] = *c.settings;
    if (c.np2kaiFound) s.files[kNp2kaiCfg] = "[NekoProject21kai]\n";
    const EmulatorKeys keys = chosen(s, c.commandLine);
    EXPECT_EQ(keys.emulator, c.emulator) << c.why;
    EXPECT_EQ(keys.by, c.by) << c.why;
    EXPECT_EQ(keys.keymap().name(), c.emulator) << c.why;
  }
}

TEST(EmulatorKeys, SettingsOfTwoEmulatorsChooseNeither) {
  StandInSurroundings s;
  s.files[kNp2kaiCfg] = "";
  s.files[kMameCfg] = "";
  EXPECT_EQ(chosen(s).emulator, "pc98") << "which of the two the game runs in cannot be told";
}

TEST(EmulatorKeys, AnUnknownNameSaysWhereItCameFromAndTheNames) {
  StandInSurroundings s;
  s.files[kTarvConf] = "emulator = np2k\n";
  const auto result = emulatorKeys(std::nullopt, s);
  const auto* unknown = std::get_if<UnknownEmulator>(&result);
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknownEmulatorMessage(*unknown),
            "unknown emulator 'np2k' (~/.config/tarv/tarv.conf): the emulators are pc98, np2kai, xnp2kai, dosbox-x, "
            "mame");
}

TEST(EmulatorKeys, TheChoiceLineSaysWhyAndWhatWasRead) {
  StandInSurroundings s;
  s.files[kNp2kaiCfg] = "[NekoProject21kai]\nkeyboard = 101\n";
  const EmulatorKeys keys = chosen(s);
  EXPECT_EQ(keys.choiceLine(),
            "keys as np2kai sends them (the one emulator with settings here: ~/.config/sdlnp21kai/np21kai.cfg); read "
            "~/.config/sdlnp21kai/np21kai.cfg");
  EXPECT_EQ(describe(played(keys, KEY_GRAVE)), describe(0x0D)) << "keyboard = 101: the ` key is ¥";
  EXPECT_EQ(chosen(StandInSurroundings{}).choiceLine(), "keys as on a PC-9801 keyboard (pc98)");
}

TEST(EmulatorKeys, Np2kaisKeyTxtIsReadWhereItsBiospathSays) {
  StandInSurroundings s;
  s.files[kNp2kaiCfg] = "[NekoProject21kai]\nbiospath = /srv/pc98/bios\n";
  s.files["/srv/pc98/bios/key.txt"] = "F10 = VF1\nNOSUCH = VF2\n";
  s.files[kHome + "/.config/sdlnp21kai/key.txt"] = "F9 = VF3\n";  // not where NP2kai looks
  const EmulatorKeys keys = chosen(s);
  EXPECT_EQ(describe(played(keys, KEY_F10)), describe(0x52));
  EXPECT_EQ(describe(played(keys, KEY_F9)), describe(0x6A)) << "the config folder's key.txt is not the one read";
  ASSERT_EQ(keys.problems.size(), 1u);
  EXPECT_EQ(keys.problems[0].rfind("/srv/pc98/bios/key.txt:2: ", 0), 0u) << keys.problems[0];
}

TEST(EmulatorKeys, Xnp2kaisRcGivesF12ItsKey) {
  StandInSurroundings s;
  s.files[kXnp2kaiRc] = "[NekoProjectIIkai]\nF12_COPY = 2\n";
  const EmulatorKeys keys = chosen(s);
  EXPECT_EQ(keys.emulator, "xnp2kai");
  EXPECT_EQ(describe(played(keys, KEY_F12)), describe(0x60)) << "F12_COPY = 2: STOP";
}

TEST(EmulatorKeys, DosboxXsLayoutIsItsSettingOrWhatItsAutoMakesOfTheHostsLayout) {
  struct Case {
    const char* why;
    std::string versioned, plain, systemKeyboard;
    KeyCode bracket;  // what US [ plays
  };
  const Case cases[] = {
      {"auto on a us host: IBM", "", "", "XKBLAYOUT=\"us\"\n", 0x1B},
      {"auto on a jp host: JIS", "", "", "XKBLAYOUT=\"jp,us\"\n", 0x1A},
      {"the versioned file says IBM", "[pc98]\npc-98 force ibm keyboard layout = true\n", "", "XKBLAYOUT=jp\n", 0x1B},
      {"the plain file over the versioned one", "[pc98]\npc-98 force ibm keyboard layout = true\n",
       "[pc98]\npc-98 force ibm keyboard layout = false\n", "", 0x1A},
      {"a plain file that does not say keeps the versioned one's", "[pc98]\npc-98 force ibm keyboard layout = true\n",
       "[sdl]\noutput = surface\n", "XKBLAYOUT=jp\n", 0x1B},
  };
  for (const Case& c : cases) {
    StandInSurroundings s;
    s.variables["TARV_EMULATOR"] = "dosbox-x";
    if (!c.versioned.empty()) s.files[kDosboxConf] = c.versioned;
    if (!c.plain.empty()) s.files[kHome + "/.config/dosbox-x/dosbox-x.conf"] = c.plain;
    if (!c.systemKeyboard.empty()) s.files[kSystemKeyboardFile] = c.systemKeyboard;
    const EmulatorKeys keys = chosen(s);
    // The place of US [: on a jp host the layout tarv takes is jp, but the place is the same.
    EXPECT_EQ(describe(played(keys, KEY_LEFTBRACE)), describe(c.bracket)) << c.why;
  }
}

TEST(EmulatorKeys, DosboxXsMapperFileIsFoundBesideTheFileThatNamesIt) {
  StandInSurroundings s;
  s.variables["TARV_EMULATOR"] = "dosbox-x";
  s.files[kDosboxConf] = "[sdl]\nmapperfile = mine\n";
  s.files[kHome + "/.config/dosbox-x/mine.map"] = "[SDL2]\nkey_vf1 \"key 68\"\n";
  const EmulatorKeys keys = chosen(s);
  EXPECT_EQ(describe(played(keys, KEY_F11)), describe(0x52));
  EXPECT_EQ(describe(played(keys, KEY_A)), describe(kNone)) << "the mapper file replaces every default binding";
}

// DOSBox-X reads the plain file after the versioned one: what the later sets wins, and
// what it leaves unset, or sets empty, is the earlier's.
TEST(EmulatorKeys, DosboxXsLaterFileNamesTheMapperFileOrKeepsTheEarliersName) {
  struct Case {
    const char* why;
    std::string plain;
    KeyCode f11;  // what F11 plays
  } const cases[] = {
      {"the later file names no mapper file", "[pc98]\npc-98 force ibm keyboard layout = false\n", 0x52},
      {"the later file names one empty", "[sdl]\nmapperfile_sdl2 =\n", 0x52},
      {"the later file names another", "[sdl]\nmapperfile = other\n", 0x53},
  };
  for (const Case& c : cases) {
    StandInSurroundings s;
    s.variables["TARV_EMULATOR"] = "dosbox-x";
    s.files[kDosboxConf] = "[sdl]\nmapperfile = mine\n";
    s.files[kHome + "/.config/dosbox-x/dosbox-x.conf"] = c.plain;
    s.files[kHome + "/.config/dosbox-x/mine.map"] = "[SDL2]\nkey_vf1 \"key 68\"\n";
    s.files[kHome + "/.config/dosbox-x/other.map"] = "[SDL2]\nkey_vf2 \"key 68\"\n";
    EXPECT_EQ(describe(played(chosen(s), KEY_F11)), describe(c.f11)) << c.why;
  }
}

std::string mameCfg(const std::string& system, const std::string& ports) {
  return "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<mameconfig version=\"10\">\n<system name=\"" + system + "\">\n<input>\n" +
         ports + "</input>\n</system>\n</mameconfig>\n";
}

TEST(EmulatorKeys, MamesCfgOfThePc98SystemWrittenLastGivesItsKeys) {
  StandInSurroundings s;
  const std::string stopOnPause =
      "<port tag=\":keyb:KEYC\" type=\"KEYBOARD\" mask=\"1\" defvalue=\"0\"><newseq type=\"standard\">KEYCODE_PAUSE"
      "</newseq></port>\n";
  const std::string stopOnF12 =
      "<port tag=\":keyb:KEYC\" type=\"KEYBOARD\" mask=\"1\" defvalue=\"0\"><newseq type=\"standard\">KEYCODE_F12"
      "</newseq></port>\n";
  s.files[kMameCfg] = mameCfg("pc9801rs", stopOnPause);
  s.files[kHome + "/.mame/cfg/pc9821.cfg"] = mameCfg("pc9821", stopOnF12);
  s.files[kHome + "/.mame/cfg/default.cfg"] = "";
  s.written[kMameCfg] = 20;
  s.written[kHome + "/.mame/cfg/pc9821.cfg"] = 10;
  s.variables["TARV_EMULATOR"] = "mame";
  EmulatorKeys keys = chosen(s);
  EXPECT_EQ(describe(played(keys, KEY_PAUSE)), describe(0x60)) << "pc9801rs's cfg, the newer";
  EXPECT_EQ(describe(played(keys, KEY_F12)), describe(kNone));
  s.files[kTarvConf] = "mame system = pc9821\n";
  keys = chosen(s);
  EXPECT_EQ(describe(played(keys, KEY_F12)), describe(0x60)) << "the system tarv's settings name";
  EXPECT_EQ(describe(played(keys, KEY_PAUSE)), describe(kNone));
}

TEST(EmulatorKeys, AFileThatCannotBeReadIsAProblemAndTheTablesStand) {
  StandInSurroundings s;
  s.refused.insert(kNp2kaiCfg);
  const EmulatorKeys keys = chosen(s);
  EXPECT_EQ(keys.emulator, "np2kai") << "found, though unreadable";
  ASSERT_EQ(keys.problems.size(), 1u);
  EXPECT_EQ(keys.problems[0],
            "~/.config/sdlnp21kai/np21kai.cfg: cannot be read (Permission denied): its settings are left out");
  EXPECT_EQ(describe(played(keys, KEY_RIGHTALT)), describe(0x35)) << "np2kai's own table";
}

TEST(LayoutGuess, TheFirstLayoutOfXkblayoutIsTaken) {
  EXPECT_EQ(firstXkbLayout("XKBMODEL=\"pc105\"\nXKBLAYOUT=\"jp,us\"\n"), "jp");
  EXPECT_EQ(firstXkbLayout("  XKBLAYOUT=us\n"), "us");
  EXPECT_EQ(firstXkbLayout("# XKBLAYOUT=jp\n"), "") << "a comment names none";
  StandInSurroundings s;
  s.files[kSystemKeyboardFile] = "XKBLAYOUT=\"de\"\n";
  EXPECT_EQ(guessLayout(s).layout->name(), "us") << "a layout tarv has no table of is read as us";
}

}  // namespace
}  // namespace tarv::emulators
