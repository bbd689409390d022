#pragma once
// The settings of NP2kai's SDL port (np2kai.cfg, np21kai.cfg) and of its GTK port
// (xnp2kairc, xnp21kairc) that choose its key tables, read as NP2kai reads them. Both files
// are one grammar: `[section]` lines, and `name = value` lines whose name and value lose
// the spaces (not the tabs) around them and whose value loses one pair of double quotes;
// names and the section are compared without ASCII case, a later line wins, and anything
// else is ignored. Only the lines of the section the port reads count.

#include <optional>
#include <string>
#include <string_view>

#include "keymap/config/config_problems.h"

namespace tarv::keymap::config {

struct Np2kaiIni {
  // `keyboard`: true for the 101 table, false for the 106 one; nothing when no line sets it
  // (a value NP2kai does not know leaves it as it was, with a problem).
  std::optional<bool> keyboard101;
  // `xrollkey`: "true" in any case is true, every other value false.
  std::optional<bool> xrollkey;
  // `biospath`: the folder of key.txt, as written.
  std::optional<std::string> biospath;
  // The GTK port's F12_COPY and F11_KEY_, as NP2kai reads a number into a byte: an optional
  // sign, the digits up to the first other byte (none is 0), kept modulo 256.
  std::optional<unsigned> f12Copy;
  std::optional<unsigned> f11Key;
};

// `section`: the section the port reads ("NekoProject21kai", "NekoProjectIIkai",
// "NekoProjectIIkai_IA32").
Np2kaiIni readNp2kaiIni(std::string_view text, std::string_view section, ConfigProblems& problems);

}  // namespace tarv::keymap::config
