#pragma once
// What an emulator's config file holds that the emulator reads otherwise than its writer
// may have meant: a line it ignores, a key it disables, a number it would misread. The
// parsers of src/keymap/config list these beside what they read; the caller names the file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::keymap::config {

struct ConfigProblem {
  std::size_t line = 0;  // from 1; 0 for the file as a whole
  std::string message;   // short English, outside text quoted through safeQuoted()
};
using ConfigProblems = std::vector<ConfigProblem>;

// `text` between single quotes, safe to show on a terminal: control bytes, DEL, bytes that
// are no UTF-8 and the C1 controls as \t, \r, \n or \xNN, a backslash or a quote with a
// backslash before it, and more than 60 bytes cut to those and "...".
std::string safeQuoted(std::string_view text);

}  // namespace tarv::keymap::config
