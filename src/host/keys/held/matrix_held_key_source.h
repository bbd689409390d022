#pragma once
// Held keys as the machine's own key matrix records them: what the terminal's bytes prove
// (the input decoder presses and releases keys on the matrix as it infers them). Works on
// every terminal; a source that sees the real keyboard can replace it. With the kitty
// keyboard protocol the matrix follows the reported presses and releases exactly, and this
// same source reads it under the name "kitty".

#include "host/keys/held/held_key_source.h"
#include "machine/keyboard_side.h"

namespace tarv::host::keys::held {

class MatrixHeldKeySource : public HeldKeySource {
 public:
  explicit MatrixHeldKeySource(const machine::KeyboardSide& keyboard, std::string_view name = "inferred")
      : keyboard_(keyboard), name_(name) {}
  std::string_view name() const override { return name_; }
  std::uint8_t senseGroup(int group) override { return keyboard_.matrix().group(group); }

 private:
  const machine::KeyboardSide& keyboard_;
  std::string_view name_;  // a literal
};

}  // namespace tarv::host::keys::held
