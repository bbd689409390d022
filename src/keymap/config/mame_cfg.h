#pragma once
// A MAME cfg file (cfg/<system>.cfg, cfg/default.cfg, or a controller file given by -ctrlr)
// as MAME reads it: XML whose root is <mameconfig version="10">, then the <system> elements
// of the systems it applies to, each with the ports of its first <input>. It is read with
// expat; a file that is no well-formed XML, or is not of version 10, MAME ignores whole.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "keymap/config/config_problems.h"
#include "keymap/config/mame_sequence.h"

namespace tarv::keymap::config {

struct MamePort {
  std::size_t line;
  std::string tag;   // ":keyb:KEY6"; empty where the port has none (a controller file's
                     // default for every field of its type)
  std::string type;  // "KEYBOARD", as written
  std::uint32_t mask;      // 0 where missing or not a number: MAME then ignores the port
  std::uint32_t defvalue;  // compared with the field's under the mask
  // The text of the last <newseq type="standard"> with any (white space gone at both
  // ends): for parseMameSequence. Nothing: the port leaves the field's keys as they were.
  std::optional<std::string> standardSequence;
  std::optional<bool> toggle;  // toggle="yes" or "no"
};

struct MameCfg {
  bool read = false;              // MAME reads the file: root mameconfig, version 10
  bool keyboardDisabled = false;  // <keyboard tag=":keyb" enabled="0"/>: no host key reaches it
  std::vector<MamePort> ports;    // of the <system> elements named one of `systems`, in order
};

// `systems`: the names whose <system> elements apply: the running system's for its cfg,
// "default" for default.cfg, and for a controller file also the system's parent, its
// parent's parent and its source file ("pc9801.cpp").
MameCfg readMameCfg(std::string_view text, std::span<const std::string_view> systems, ConfigProblems& problems);

}  // namespace tarv::keymap::config
