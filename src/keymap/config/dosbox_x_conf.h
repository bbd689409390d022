#pragma once
// The settings of a DOSBox-X config file (dosbox-x.conf, dosbox-x-VERSION.conf) that choose
// its PC-98 key table and its mapper file, read as DOSBox-X reads them: a line loses the
// white space around it, `#` begins a comment unless the line begins with `#DOSBOX-X:` or
// `#DOSBOX-X-ADV:` (then the rest is a live line), `[section]` lines choose the section
// (without case; one DOSBox-X lacks makes its lines inert), and `name = value` lines lose
// the blanks around name and value and one pair of quotes around the value.

#include <optional>
#include <string>
#include <string_view>

#include "keymap/config/config_problems.h"

namespace tarv::keymap::config {

struct DosboxXConf {
  enum class Layout { Auto, Ibm, Jis };
  // [pc98] pc-98 force ibm keyboard layout: auto, true or 1 (Ibm), false or 0 (Jis); any
  // other value, or none, resets it to auto.
  std::optional<Layout> layout;
  // [sdl] mapperfile and mapperfile_sdl2, as written (DOSBox-X takes a relative one from the
  // folder of the file that sets it, and a `~` for the home folder). An SDL2 build uses
  // mapperfile_sdl2 when it is not empty, else mapperfile.
  std::optional<std::string> mapperFile;
  std::optional<std::string> mapperFileSdl2;
};

DosboxXConf readDosboxXConf(std::string_view text, ConfigProblems& problems);

}  // namespace tarv::keymap::config
