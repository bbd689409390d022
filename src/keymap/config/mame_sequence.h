#pragma once
// A MAME input sequence as a cfg file writes it ("KEYCODE_LALT OR KEYCODE_RALT"), read as
// MAME reads it: tokens parted by blanks and upper-cased; OR parts alternatives, NOT negates
// the code after it, codes in a row are all held; a token MAME does not know is dropped with
// the operators just before it; a sequence keeps 16 codes and operators.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "keymap/config/config_problems.h"

namespace tarv::keymap::config {

struct MameSequence {
  // MAME leaves the field's sequence as it was: DEFAULT first, or a sequence in which
  // nothing can be pressed that MAME would keep (operators alone, codes of a second
  // keyboard, of a joystick, mouse or gun).
  bool isDefault = false;
  bool none = false;  // exactly "NONE": the field has no sequence, no key plays it
  // Either of the alternatives plays the field; within one, every code is held, and "NOT"
  // stands right before a code that must not be. A code of the keyboard is written as
  // MAME writes it back ("KEYCODE_1_E" is "KEYCODE_E", "KEYCODE_U_SWITCH" "KEYCODE_U");
  // any other token (another device's code, one with a modifier, "DEFAULT" past the
  // start) is no key. Empty, and neither flag set: the field has no sequence.
  std::vector<std::vector<std::string>> alternatives;
};

// `text`: a newseq element's text, its white space at both ends gone; `line` is where the
// problems are.
MameSequence parseMameSequence(std::string_view text, ConfigProblems& problems, std::size_t line);

}  // namespace tarv::keymap::config
