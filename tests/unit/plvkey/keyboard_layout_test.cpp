// The keyboard's layout table: whole, without overlaps, and every cap able to show its
// legend and a mark in the pictures.
#include "machine/keyboard_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "machine/key_legends.h"
#include "plvkey/key_cap_text.h"
#include "plvkey/keyboard_arrangement.h"

namespace tarv::plvkey {
namespace {

using machine::KeyboardKey;
using machine::KeySpan;

std::vector<KeySpan> partsOf(const KeyboardKey& key) {
  std::vector<KeySpan> parts = {key.place};
  if (key.second.width != 0) parts.push_back(key.second);
  return parts;
}

TEST(KeyboardLayout, EveryKeyOnceAndTheLegendsComeFromIt) {
  std::set<machine::KeyCode> seen;
  for (const KeyboardKey& key : machine::keyboardKeys()) {
    EXPECT_TRUE(seen.insert(key.code).second) << machine::describeKeyCode(key.code) << " is in the table twice";
    const machine::KeyLegend* legend = machine::findKeyLegend(key.code);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->legend.data(), key.legend.data()) << "the legend is the table's own text, not a copy";
    EXPECT_EQ(legend->asciiName.data(), key.asciiName.data());
  }
  EXPECT_EQ(seen.size(), machine::keyLegends().size());
}

TEST(KeyboardLayout, PartsStayInTheirBlockAndNeverOverlap) {
  std::map<machine::KeyBlock, std::map<std::pair<int, int>, machine::KeyCode>> taken;
  for (const KeyboardKey& key : machine::keyboardKeys()) {
    const BlockSize size = blockSize(key.block);
    for (const KeySpan& part : partsOf(key)) {
      EXPECT_GE(part.width, 4) << machine::describeKeyCode(key.code) << ": no cap is narrower than a letter key";
      EXPECT_LE(part.x + part.width, size.width);
      for (int q = part.x; q < part.x + part.width; ++q) {
        const auto [at, fresh] = taken[key.block].emplace(std::pair{int(part.row), q}, key.code);
        EXPECT_TRUE(fresh) << machine::describeKeyCode(key.code) << " overlaps " << machine::describeKeyCode(at->second)
                           << " in row " << int(part.row) << " at quarter " << q;
      }
    }
  }
}

TEST(KeyboardLayout, ReturnSpansTwoRowsAndShiftHasTwoCaps) {
  int joined = 0;
  int twoCaps = 0;
  for (const KeyboardKey& key : machine::keyboardKeys()) {
    if (key.spansTwoRows()) {
      ++joined;
      EXPECT_EQ(key.code, machine::key::kReturn);
      EXPECT_EQ(key.second.row, key.place.row + 1) << "the lower part lies in the next row";
      EXPECT_LT(key.place.x, key.second.x + key.second.width) << "and touches the upper part";
      EXPECT_LT(key.second.x, key.place.x + key.place.width);
    }
    if (key.hasSecondCap()) {
      ++twoCaps;
      EXPECT_EQ(key.code, machine::key::kShift);
    }
  }
  EXPECT_EQ(joined, 1);
  EXPECT_EQ(twoCaps, 1);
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
}  // namespace tarv::plvkey
