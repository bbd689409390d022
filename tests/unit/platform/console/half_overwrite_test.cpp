// Writing over one half of a double-width character: the other half becomes a space in the
// colour in force, so no half is ever left without its partner.

#include <vector>

#include "console_test.h"
#include "encoding/text_encoding.h"

namespace tarv::testing {
namespace {

struct OverwriteCase {
  int column;
  std::string text;
  const char* row;          // row 5 afterwards, from column 1
  std::vector<int> spaces;  // columns that must hold a space in the new colour
  const char* why;
};

// Row 5 holds "あい" in columns 10-13 before each case.
TEST_F(ConsoleTest, AHalfLeftAloneTurnsIntoASpaceInTheCurrentColour) {
  const OverwriteCase cases[] = {
      {11, "x", "          xい", {10}, "a character over the right half of あ"},
      {10, "x", "         x い", {11}, "a character over the left half of あ"},
      {12, "x", "         あx", {13}, "a character over the left half of い"},
      {11, "xy", "          xy", {10, 13}, "a block that starts and ends on halves"},
      {11, bytes({0x82, 0xA4}), "          う", {10, 13},
       "a double-width character over the right half of あ and the left half of い"},
      {10, bytes({0x82, 0xA4}), "         うい", {},
       "a double-width character exactly over another"},
      {9, bytes({0x82, 0xA4}), "        う い", {11}, "a double-width character over one left half"},
      {9, "abcde", "        abcde", {}, "covering both characters whole"},
  };
  for (const OverwriteCase& c : cases) {
    platform::console::clearScreen();
    printAt(5, 10, sj("あい"));
    platform::console::setColor(10);
    printAt(5, c.column, c.text);
    platform::console::setColor(7);
    EXPECT_EQ(rowText(vram(), 5), encoding::shiftJisToUtf8(sj(c.row))) << c.why;
    for (const int column : c.spaces) {
      EXPECT_EQ(code(5, column), 0x0020) << c.why << ": column " << column;
      EXPECT_EQ(attr(5, column), platform::console::attributeOfColor(10))
          << c.why << ": column " << column << " is " << attributeName(attr(5, column));
    }
  }
}

TEST_F(ConsoleTest, AStrayHalfDoesNotBlankAnUnrelatedNeighbour) {
  // Cells the console never wrote this way (loaded straight into the VRAM): a right half
  // whose left neighbour is a different character.
  vram().setCell(5, 10, 'q', 0xE1);
  vram().setCell(5, 11, 0x2284, 0xE1);
  printAt(5, 11, "x");
  EXPECT_EQ(code(5, 10), 'q');
  EXPECT_EQ(code(5, 11), 'x');
}

}  // namespace
}  // namespace tarv::testing
