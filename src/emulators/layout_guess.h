#pragma once
// The host's keyboard layout, for the held-key sources that see no layout (the input devices
// see places, a terminal's bytes characters): the first layout of XKBLAYOUT in
// /etc/default/keyboard, where Debian keeps the system's keyboard for the console and X,
// `jp` read as X's jp layout and any other as us.

#include <string>

#include "emulators/surroundings.h"
#include "keymap/host_layout.h"

namespace tarv::emulators {

struct LayoutGuess {
  const keymap::HostLayout* layout = &keymap::usLayout();
  std::string whence;  // "/etc/default/keyboard", or empty when it says nothing
};

inline constexpr const char* kSystemKeyboardFile = "/etc/default/keyboard";

LayoutGuess guessLayout(const Surroundings& surroundings);
// The first layout XKBLAYOUT names in the text of such a file; empty when it names none.
std::string firstXkbLayout(std::string_view text);

}  // namespace tarv::emulators
