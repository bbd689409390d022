#pragma once
// Where senseKeyGroup's answer comes from: the one seam for held-key state. A source is
// chosen once at start; the best the host offers wins.

#include <cstdint>
#include <string_view>

#include "host/keys/key_player.h"
#include "keymap/host_layout.h"

namespace tarv::host::keys::held {

class HeldKeySource {
 public:
  virtual ~HeldKeySource() = default;
  // A short name for logs ("inferred", "kitty", "x11", "evdev").
  virtual std::string_view name() const = 0;
  // The mask of held keys of PC-9801 key group g (0-15) at this moment.
  virtual std::uint8_t senseGroup(int group) = 0;
  // What the key matrix is to hold for this source: the keymap's keys, which it reads as they
  // are (the default), or the keys the bytes prove on the JIS layout, which it plays through
  // the keymap itself as stand-ins for the real keyboard's.
  virtual KeyPlayer::Matrix matrix() const { return KeyPlayer::Matrix::Keymapped; }
  // The host layout the source reads from the host (the X server's), which the terminal's
  // bytes are read on too; nothing when it knows none.
  virtual const keymap::HostLayout* layout() const { return nullptr; }
};

}  // namespace tarv::host::keys::held
