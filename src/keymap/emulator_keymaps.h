#pragma once
// The emulators' own keymaps, each made from that emulator's default tables with the player's
// settings and remapping laid over them (read from its config files by the caller):
//
//   np2kai    NP2kai's SDL port: by the key's place (SDL scancode), its 106 or 101 table
//   xnp2kai   NP2kai's GTK port: by the keysym the key types, Shift and Num Lock included
//   dosbox-x  DOSBox-X (an SDL 2 build): by place, its JIS or IBM table, or its mapper file
//   mame      MAME: by place, the pc9801 keyboard's ports, or the player's cfg file
//
// docs/emulators.md has each table as applied here.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "keymap/keymap.h"
#include "keymap/np2kai_slots.h"
#include "keymap/sdl_scancodes.h"

namespace tarv::keymap {

struct Np2kaiSettings {
  bool keyboard101 = false;  // its `keyboard` setting: the 106 table unless 101
  bool xrollkey = true;      // Page Up plays ROLL DOWN and Page Down ROLL UP
  Np2kaiSlotLists slots;     // key.txt
};
std::unique_ptr<Keymap> makeNp2kaiKeymap(const Np2kaiSettings& settings);

struct Xnp2kaiSettings {
  bool keyboard101 = false;
  bool xrollkey = true;
  unsigned f12Copy = 0;      // F12_COPY: what F12 sends (0: nothing, it takes the mouse)
  Np2kaiSlotLists slots;     // key.txt
};
std::unique_ptr<Keymap> makeXnp2kaiKeymap(const Xnp2kaiSettings& settings);

// One event of DOSBox-X's mapper ("key_lbracket") with the scancodes bound to it alone (binds
// that need a modifier held are left out: they play the event only with it).
struct DosboxXBinding {
  std::string event;
  std::vector<SdlScancode> scancodes;
};
struct DosboxXSettings {
  bool ibmLayout = false;  // its `pc-98 force ibm keyboard layout`, `auto` decided already
  // The mapper file's events, when one was read: they replace every default binding.
  std::optional<std::vector<DosboxXBinding>> mapper;
};
std::unique_ptr<Keymap> makeDosboxXKeymap(const DosboxXSettings& settings);
// The PC-9801 key DOSBox-X's mapper event (without case, "key_" and all) sends on the layout;
// kNone for an event that sends none, or none that DOSBox-X knows.
machine::KeyCode dosboxXEventKey(std::string_view event, bool ibmLayout);

// One key of MAME's pc9801 keyboard as the player's cfg gives it: the alternatives of its
// input sequence (`A OR B`), each the MAME key codes held together ("KEYCODE_LALT").
struct MameKeySequence {
  machine::KeyCode code;
  std::vector<std::vector<std::string>> alternatives;
};
struct MameSettings {
  bool keyboardDisabled = false;          // <keyboard tag=":keyb" enabled="0"/>
  std::vector<MameKeySequence> sequences;  // replace the defaults of their keys
};
std::unique_ptr<Keymap> makeMameKeymap(const MameSettings& settings);
// The SDL scancode a MAME key code names (KEYCODE_OPENBRACE, "OPENBRACE" alike); nothing for a
// token that names no key of a keyboard.
std::optional<SdlScancode> mameKeycodeScancode(std::string_view token);
// The key a port of MAME's pc9801 keyboard names: its tag ":keyb:KEY<row>" and the mask of
// the key's bit in the row; nothing for a tag and mask that are no key.
std::optional<machine::KeyCode> mamePortKey(std::string_view tag, std::uint32_t mask);

// The names --emulator takes, pc98 first.
std::span<const std::string_view> keymapNames();

}  // namespace tarv::keymap
