#pragma once
// The keyboard protocol's held keys (the machine's matrix, which its reports press and
// release exactly), helped by the X server where the terminal is an X client: the protocol
// has no number for Henkan, Muhenkan and the kana keys, and gives the ro key the number of
// ¥, as both type a backslash on a Japanese layout. X tells them apart: at the sense, the
// keys kitty cannot report count as X holds them, and a backslash kitty reported is the ro
// key's while X holds ro and not ¥. The terminal's characters are read on X's layout.

#include "host/keys/held/held_key_source.h"
#include "host/keys/x11/x11_held_keys.h"
#include "machine/keyboard_side.h"

namespace tarv::host::keys::x11 {

class KittyWithX11HeldKeySource : public held::HeldKeySource {
 public:
  KittyWithX11HeldKeySource(X11Connection connection, const machine::KeyboardSide& keyboard,
                            const keymap::Keymap& keymap);
  ~KittyWithX11HeldKeySource() override;
  KittyWithX11HeldKeySource(const KittyWithX11HeldKeySource&) = delete;
  KittyWithX11HeldKeySource& operator=(const KittyWithX11HeldKeySource&) = delete;

  std::string_view name() const override { return "kitty"; }
  std::uint8_t senseGroup(int group) override;
  const keymap::HostLayout* layout() const override { return &layout_; }

 private:
  X11Connection x_;
  keymap::HostLayout layout_;
  const machine::KeyboardSide& keyboard_;
  const keymap::Keymap& keymap_;
};

}  // namespace tarv::host::keys::x11
