#pragma once
// A keyboard mapping recorded from a real X server (tests/tools/record_keyboard_mapping.py):
// each keycode with its first two keysyms, as XGetKeyboardMapping gives them.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarv::testing {

struct RecordedMapping {
  int minKeycode = 8;
  std::vector<unsigned long> keysyms;  // two per keycode from minKeycode, 0 where none
};

// `name`: "us" (Xvfb's default keyboard) or "jp" (a jp106 keyboard on the jp layout).
inline RecordedMapping recordedKeyboardMapping(const std::string& name) {
  std::string path = __FILE__;
  path = path.substr(0, path.rfind('/') + 1) + "x_keyboard_mapping_" + name + ".txt";
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  RecordedMapping m;
  m.keysyms.assign(2 * (256 - m.minKeycode), 0);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int keycode = 0;
    unsigned long unshifted = 0, shifted = 0;
    fields >> std::dec >> keycode >> std::hex >> unshifted >> shifted;
    if (keycode < m.minKeycode || keycode > 255) continue;
    const auto row = static_cast<std::size_t>(keycode - m.minKeycode);
    m.keysyms[2 * row] = unshifted;
    m.keysyms[2 * row + 1] = shifted;
  }
  return m;
}

}  // namespace tarv::testing
