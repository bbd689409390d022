#pragma once
// DOSBox-X's mapper file (mapper-dosbox-x.map) as an SDL2 build reads it: the lines before
// any section and those of [SDL2], each `EVENT BIND BIND ...`, a bind `"key N flags"` with N
// an SDL scancode and the flags mod1, mod2, mod3, host (held with the key) and hold.
//
// DOSBox-X reads the file through one buffer of 512 bytes and a pointer into it that is not
// set back between lines, so that blanks at the start of a line shift where it looks for
// the next lines' section headers, and a line longer than 511 bytes is read as several.
// This reader follows it byte for byte, so that it takes the sections and binds DOSBox-X
// takes, and names each place where DOSBox-X reads otherwise than the file looks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keymap/config/config_problems.h"
#include "keymap/sdl_scancodes.h"

namespace tarv::keymap::config {

// DOSBox-X's key binds index a table of SDL2's scancodes.
using keymap::kSdlScancodeCount;

struct MapperBind {
  std::uint32_t scancode;  // below kSdlScancodeCount
  bool withModifiers;      // mod1, mod2, mod3 or host: the bind fires only with them held
  bool hold;               // the first release does not let the key go
};

struct MapperEvent {
  std::size_t line;
  std::string name;  // as written ("key_a", "host"): compare it without ASCII case
  std::vector<MapperBind> binds;  // its key binds; none: the event is unbound
};

struct DosboxXMapper {
  std::vector<MapperEvent> events;  // in file order; an event on two lines has both lines' binds
  // The file's binds replace every default one (an event it leaves out is unbound): so
  // unless it has other sections and not one line before them or in [SDL2].
  bool replacesDefaults = false;
};

DosboxXMapper readDosboxXMapper(std::string_view text, ConfigProblems& problems);

}  // namespace tarv::keymap::config
