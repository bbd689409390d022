#pragma once
// What the input tests take out of the console's key buffer, as the tool would: one key
// string as pollKey takes it (the 0x80 and 0xFF pairs and a Shift-JIS character's two bytes
// together), or all of it; and the held keys named for a failure's message.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "machine/key_buffer.h"
#include "machine/key_legends.h"

namespace tarv::testing {

inline std::vector<std::uint8_t> takeKeyStringFrom(machine::KeyBuffer& buffer) {
  std::vector<std::uint8_t> taken;
  if (buffer.empty()) return taken;
  const std::uint8_t first = buffer.popFront();
  taken.push_back(first);
  const bool pair = first == 0x80 || first == 0xFF || (first >= 0x81 && first <= 0x9F) || first >= 0xE0;
  if (pair && !buffer.empty()) taken.push_back(buffer.popFront());
  return taken;
}

inline std::vector<std::uint8_t> takeAllFrom(machine::KeyBuffer& buffer) {
  std::vector<std::uint8_t> taken;
  while (!buffer.empty()) taken.push_back(buffer.popFront());
  return taken;
}

inline std::string describeKeys(const std::set<machine::KeyCode>& keys) {
  std::string out;
  for (machine::KeyCode k : keys) out += machine::describeKeyCode(k) + ", ";
  return out;
}

}  // namespace tarv::testing
