// The keyboard's layout table as the pictures draw it: parts within their blocks and without
// overlaps, and every cap able to show its legend and a mark (the table itself:
// tests/unit/machine/keyboard_layout_test.cpp).
#include "machine/keyboard_layout.h"

#include <gtest/gtest.h>

#include <map>

#include "machine/key_legends.h"
#include "plvkey/picture/key_cap_text.h"
#include "plvkey/picture/keyboard_arrangement.h"

namespace tarv::plvkey::picture {
namespace {

using machine::KeyboardKey;
using machine::KeySpan;

std::vector<KeySpan> partsOf(const KeyboardKey& key) {
  std::vector<KeySpan> parts = {key.place};
  if (key.second.width != 0) parts.push_back(key.second);
  return parts;
}

// A block's size is measured from its keys' parts, so every part lies inside its block by
// construction; what the table itself can get wrong is two keys in the same place.
TEST(KeyboardLayout, PartsNeverOverlap) {
  std::map<machine::KeyBlock, std::map<std::pair<int, int>, machine::KeyCode>> taken;
  for (const KeyboardKey& key : machine::keyboardKeys()) {
    for (const KeySpan& part : partsOf(key)) {
      EXPECT_GE(part.width, 4) << machine::describeKeyCode(key.code) << ": no cap is narrower than a letter key";
      for (int q = part.x; q < part.x + part.width; ++q) {
        const auto [at, fresh] = taken[key.block].emplace(std::pair{int(part.row), q}, key.code);
        EXPECT_TRUE(fresh) << machine::describeKeyCode(key.code) << " overlaps " << machine::describeKeyCode(at->second)
                           << " in row " << int(part.row) << " at quarter " << q;
      }
    }
  }
}

TEST(KeyboardLayout, EveryCapShowsItsWholeLegendAndAMark) {
  const KeyMark mark{"1T", Ink::kPlayer1};
  for (const KeyboardKey& key : machine::keyboardKeys()) {
    const int columns = key.place.width - 1;
    std::string shown;
    for (const CapLine& line : keyCapLines(key, nullptr, columns)) {
      for (const CapSegment& segment : line) shown += (shown.empty() ? "" : " ") + segment.text;
    }
    EXPECT_EQ(shown, capLegend(key)) << machine::describeKeyCode(key.code) << " does not fit its cap";
    const std::vector<CapLine> marked = keyCapLines(key, &mark, columns);
    ASSERT_FALSE(marked.empty());
    EXPECT_EQ(marked.back().back().text, "1T") << machine::describeKeyCode(key.code);
    EXPECT_LE(marked.size(), 2u);
  }
}

}  // namespace
}  // namespace tarv::plvkey::picture
