#include "platform/console/console.h"

#include <array>

#include "machine/text_vram.h"

namespace tarv::platform::console {

std::uint8_t attributeOfColor(int color) {
  using namespace machine;
  // Colour numbers run black, blue, green, cyan, red, magenta, yellow, white; the attribute
  // bits are the PC-9801's own (blue bit 5, red bit 6, green bit 7).
  static constexpr std::array<std::uint8_t, 8> kHues = {
      0,
      kAttrBlue,
      kAttrGreen,
      kAttrGreen | kAttrBlue,
      kAttrRed,
      kAttrRed | kAttrBlue,
      kAttrGreen | kAttrRed,
      kAttrGreen | kAttrRed | kAttrBlue,
  };
  // Each further block of eight adds reverse, blink, or both.
  static constexpr std::array<std::uint8_t, 4> kEffects = {
      0, kAttrReverse, kAttrBlink, kAttrReverse | kAttrBlink};
  // Only the low five bits count, as in the colour register; setColor admits 0-31 only.
  const auto n = static_cast<unsigned>(color) & 31u;
  return static_cast<std::uint8_t>(kAttrShown | kHues[n % 8] | kEffects[n / 8]);
}

}  // namespace tarv::platform::console
