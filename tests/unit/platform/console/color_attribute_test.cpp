// Colour numbers 0-31 and the attribute bytes they give on the PC-9801.

#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "support/vram_dump.h"

namespace tarv::testing {
namespace {

// Checks how a colour number becomes an attribute byte: its low three bits select blue, green and
// red in bits 5, 7 and 6, bit 0 is set throughout, 8 adds reverse (0x04) and 16 adds blink (0x02).
// Colour 26 is 16 + 8 + 2, so green 0x81 with 0x04 and 0x02 gives 0x87.
TEST(AttributeOfColor, FollowsTheColourOrderAndAddsEffectsPerBlockOfEight) {
  const struct {
    int color;
    std::uint8_t attribute;
    const char* why;
  } cases[] = {
      {0, 0x01, "black: shown and nothing else"},
      {1, 0x21, "blue is bit 5"},
      {2, 0x81, "green is bit 7: colour 2 is not the PC-9801's code 2 (red)"},
      {3, 0xA1, "cyan: green and blue"},
      {4, 0x41, "red is bit 6"},
      {5, 0x61, "magenta: red and blue"},
      {6, 0xC1, "yellow: green and red"},
      {7, 0xE1, "white, the normal text"},
      {8, 0x05, "8-15 add reverse"},
      {15, 0xE5, "the highlight: white reverse"},
      {16, 0x03, "16-23 add blink"},
      {23, 0xE3, "white blinking"},
      {26, 0x87, "24-31 add both"},
      {31, 0xE7, "white, reverse and blink"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::console::attributeOfColor(c.color), c.attribute)
        << c.why << ": got " << attributeName(platform::console::attributeOfColor(c.color));
  }
}

}  // namespace
}  // namespace tarv::testing
