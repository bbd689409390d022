// The keyboard's layout table: every key once, the legends drawn from it, and the two keys
// of two parts.
#include "machine/keyboard_layout.h"

#include <gtest/gtest.h>

#include <set>

#include "machine/key_legends.h"

namespace tarv::machine {
namespace {

TEST(KeyboardLayout, EveryKeyOnceAndTheLegendsComeFromIt) {
  std::set<KeyCode> seen;
  for (const KeyboardKey& key : keyboardKeys()) {
    EXPECT_TRUE(seen.insert(key.code).second) << describeKeyCode(key.code) << " is in the table twice";
    const KeyLegend* legend = findKeyLegend(key.code);
    ASSERT_NE(legend, nullptr);
    // Compares addresses, not characters: an equal legend stored elsewhere would fail.
    EXPECT_EQ(legend->legend.data(), key.legend.data()) << "the legend is the table's own text, not a copy";
    EXPECT_EQ(legend->asciiName.data(), key.asciiName.data());
  }
  // Codes in the layout are unique and each has a legend, so equal counts mean that no legend is
  // left without a key.
  EXPECT_EQ(seen.size(), keyLegends().size());
}

TEST(KeyboardLayout, ReturnSpansTwoRowsAndShiftHasTwoCaps) {
  int joined = 0;
  int twoCaps = 0;
  for (const KeyboardKey& key : keyboardKeys()) {
    if (key.spansTwoRows()) {
      ++joined;
      EXPECT_EQ(key.code, key::kReturn);
      EXPECT_EQ(key.second.row, key.place.row + 1) << "the lower part lies in the next row";
      // Two spans overlap when each starts before the other ends. Both comparisons are strict, so
      // parts that meet only at a corner fail.
      EXPECT_LT(key.place.x, key.second.x + key.second.width) << "and touches the upper part";
      EXPECT_LT(key.second.x, key.place.x + key.place.width);
    }
    if (key.hasSecondCap()) {
      ++twoCaps;
      EXPECT_EQ(key.code, key::kShift);
    }
  }
  // Without the counts the loop would pass on a table where no key has two parts.
  EXPECT_EQ(joined, 1);
  EXPECT_EQ(twoCaps, 1);
}

}  // namespace
}  // namespace tarv::machine
