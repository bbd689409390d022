#pragma once
// Held keys as the machine's own key matrix records them: what the terminal's bytes prove
// (the input decoder presses and releases keys on the matrix as it infers them). Works on
// every terminal; a source that sees the real keyboard can replace it.

#include "platform/host/held_key_source.h"
#include "platform/machine/keyboard_side.h"

namespace tarv::host {

class MatrixHeldKeySource : public HeldKeySource {
 public:
  explicit MatrixHeldKeySource(const machine::KeyboardSide& keyboard) : keyboard_(keyboard) {}
  std::string_view name() const override { return "inferred"; }
  std::uint8_t senseGroup(int group) override { return keyboard_.matrix().group(group); }

 private:
  const machine::KeyboardSide& keyboard_;
};

}  // namespace tarv::host
