#pragma once
// Where senseKeyGroup's answer comes from: the one seam for held-key state. A source is
// chosen once at start; the best the host offers wins.

#include <cstdint>
#include <string_view>

namespace tarv::host::keys::held {

class HeldKeySource {
 public:
  virtual ~HeldKeySource() = default;
  // A short name for logs ("inferred", "kitty", "x11", "evdev").
  virtual std::string_view name() const = 0;
  // The mask of held keys of PC-9801 key group g (0-15) at this moment.
  virtual std::uint8_t senseGroup(int group) = 0;
};

}  // namespace tarv::host::keys::held
