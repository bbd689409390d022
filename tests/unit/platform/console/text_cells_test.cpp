// What printText puts into the cells: single-byte codes, double-width characters as JIS in
// two cells, and how a lead byte pairs with whatever follows it.

#include <vector>

#include "console_test.h"

namespace tarv::testing {
namespace {

using platform::console::printLine;
using platform::console::printText;

// The text is printed at row 3, column 10, and cursorColumn is an absolute column: 11 after one
// single-byte character, 12 after one double-width character.
struct CellCase {
  std::string text;
  std::vector<std::uint16_t> codes;  // from column 10 of row 3 on
  int cursorColumn;                  // after the text
  const char* why;
};

TEST_F(ConsoleTest, WritesEachKindOfByteInTheCellEncoding) {
  // The double-width codes come from the JIS bytes: for 0x2422, 0x24 - 0x20 = 0x04 is the low byte
  // and 0x22 the high byte, so 0x2204 on the left and 0x2284 on the right. With 0x7426 the low
  // byte is 0x54, and 0x54 + 0x80 gives the 0xD4 of the right half. A trail byte of 0x0A goes
  // through the same arithmetic and wraps within a byte: 0x0A - 0x1F is 0xEB.
  const CellCase cases[] = {
      {"A", {0x0041}, 11, "a plain character: its byte in the low byte, nothing above"},
      {bytes({0x00, 0x48}), {0x0000, 0x0048}, 12,
       "the key string of cursor up shows the glyph of 0x00 and an H"},
      {bytes({0x08, 0x1B, 0x7F, 0x80, 0xA0, 0xB1, 0xDF, 0xFD, 0xFE, 0xFF}),
       {0x0008, 0x001B, 0x007F, 0x0080, 0x00A0, 0x00B1, 0x00DF, 0x00FD, 0x00FE, 0x00FF}, 20,
       "BS, ESC, DEL, 0x80, katakana and 0xFD-0xFF are characters, not actions or leads"},
      {bytes({0x01, 0x06, 0x0E, 0x1A}), {0x0001, 0x0006, 0x000E, 0x001A}, 14,
       "control codes without a console action show their glyphs"},
      {sj("あ"), {0x2204, 0x2284}, 12,
       "JIS 0x2422: j1 - 0x20 and j2 on the left, bit 7 added on the right"},
      {sj("Ａ亜"), {0x4103, 0x4183, 0x2110, 0x2190}, 14, "JIS 0x2341 and 0x3021 side by side"},
      {bytes({0xEA, 0xA4}), {0x2654, 0x26D4}, 12, "JIS 0x7426, a lead byte of the 0xE0 block"},
      {bytes({0x82, 0x0A}), {0xEB03, 0xEB83}, 12,
       "a lead takes a line feed as its trail byte: no line end"},
      {bytes({0x82, 0x82}), {0x6203, 0x6283}, 12, "a lead takes another lead as its trail byte"},
      {bytes({0x82, 0xFF}), {0x00FF}, 11,
       "a lead before 0xFF is dropped and 0xFF stands alone"},
      {bytes({'A', 0x82}), {0x0041, 0x0082}, 12,
       "a lead at the end of the text is written as a single-byte character"},
  };
  for (const CellCase& c : cases) {
    // The cases print at the same place, so a longer text from the case before must not leave
    // cells behind.
    platform::console::clearScreen();
    printAt(3, 10, c.text);
    for (std::size_t i = 0; i < c.codes.size(); ++i) {
      const int column = 10 + static_cast<int>(i);
      EXPECT_EQ(code(3, column), c.codes[i]) << c.why << " (column " << column << ")";
      // Both halves of a double-width character carry the attribute, so it is checked for each
      // cell and not once per character.
      EXPECT_EQ(attr(3, column), 0x00E1) << c.why;
    }
    EXPECT_EQ(state().cursorRow, 3) << c.why;
    EXPECT_EQ(state().cursorColumn, c.cursorColumn) << c.why;
  }
}

// Pairing stays inside one text. If the lead were kept, 0x82 and 0xA0 would join into あ and fill
// two cells; instead A, the lead and 0xA0 take columns 1, 2 and 3 and leave the cursor in column
// 4.
TEST_F(ConsoleTest, ALeadByteIsNotCarriedIntoTheNextText) {
  printAt(3, 1, bytes({'A', 0x82}));
  printText(bytes({0xA0}));
  EXPECT_EQ(code(3, 2), 0x0082) << "the lead ended its own text";
  EXPECT_EQ(code(3, 3), 0x00A0) << "the next text starts afresh";
  EXPECT_EQ(state().cursorColumn, 4);
}

// Carriage return is the exception to a lead taking the byte after it. The lead vanishes, the line
// still ends, and X opens row 4, which puts the cursor in column 2.
TEST_F(ConsoleTest, ALeadByteBeforeCarriageReturnIsDroppedAndTheLineEnds) {
  markRow(3, 'c');
  printAt(3, 10, bytes({0x82, 0x0D, 'X'}));
  EXPECT_EQ(code(3, 10), 'c') << "the dropped lead wrote nothing";
  EXPECT_EQ(code(4, 1), 'X');
  EXPECT_EQ(state().cursorRow, 4);
  EXPECT_EQ(state().cursorColumn, 2);
}

TEST_F(ConsoleTest, TextTakesTheAttributeOfTheColourInForce) {
  markRow(6, 'm');
  platform::console::setColor(15);
  platform::console::locate(6, 20);
  printLine(sj("ＢＯＭ　"));
  // Four double-width characters, the wide space among them, fill eight cells: 20 to 27.
  for (int column = 20; column <= 27; ++column) {
    EXPECT_EQ(attr(6, column), 0x00E5) << "column " << column << " of the highlighted cell";
  }
  EXPECT_EQ(code(6, 28), 'm') << "the line end writes nothing after the text";
  // The cell after the text still has the attribute it got when the row was marked, so neither the
  // colour nor a blank ran on past column 27.
  EXPECT_EQ(attr(6, 28), 0x0041);
  EXPECT_EQ(state().color, 15) << "printing keeps the colour";

  platform::console::setColor(7);
  // The line end of printLine left the cursor at row 7, column 1, so this text and the next need
  // no locate and land in columns 1 and 2.
  printText("x");
  EXPECT_EQ(code(7, 1), 'x');
  EXPECT_EQ(attr(7, 1), 0x00E1) << "colour 7 again gives white on black";

  platform::console::setColor(31);
  printText("y");
  // Against the 0x00E1 of plain white, reverse adds 0x04, which gives the 0x00E5 above, and blink
  // adds 0x02, which makes 0x00E7.
  EXPECT_EQ(attr(7, 2), 0x00E7) << "colour 31: white with reverse and blink";
}

// Compares the whole screen with a copy taken before the redraw, so a stray write, a scroll or a
// cleared line end anywhere would show up.
TEST_F(ConsoleTest, RedrawingOneSelectionCellTouchesOnlyItsEightCells) {
  // With the window over all 25 rows, the line end after row 8 just moves the cursor to row 9 and
  // scrolls nothing.
  platform::console::setTextWindow(1, 25);
  markAllRows();
  const machine::TextVram before = vram();
  platform::console::locate(8, 40);
  platform::console::setColor(15);
  printLine(sj("ＢＯＭ　"));
  platform::console::setColor(7);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool inCell = row == 8 && column >= 40 && column <= 47;
      const bool same = vram().code(row, column) == before.code(row, column) &&
                        vram().attribute(row, column) == before.attribute(row, column);
      // The check works both ways: the eight cells must differ from the copy in code or attribute,
      // and the other cells must match it in both.
      EXPECT_EQ(same, !inCell) << "row " << row << ", column " << column;
    }
  }
}

TEST_F(ConsoleTest, PlainAndCharacterByCharacterWritesGiveTheSameCells) {
  // A plain text that fits the row goes in as one block; with the printer echo on, the same
  // text goes character by character. Both must leave identical cells, including the
  // halves of double-width characters cut at either end of the text.
  struct Case {
    int column;
    std::string text;
    const char* why;
  };
  // The columns fit the characters drawn below: ああ fills 10 to 13, いう fills 69 to 72, z is at 73
  // and え fills 74 and 75. So "xy" at 11 covers the right half of one あ and the left half of the
  // next, and "qq" at 73 covers z and the left half of え.
  const Case cases[] = {
      {11, "xy", "starts on a right half and ends on a left half"},
      {10, "wxyz", "covers whole characters exactly"},
      {70, std::string(11, 'e'), "starts on a right half and ends at column 80"},
      {73, "qq", "ends on a left half"},
      {1, std::string(80, 'f'), "a whole row"},
  };
  for (const Case& c : cases) {
    machine::TextVram results[2];
    for (const bool echo : {false, true}) {
      // The switch is set before anything is drawn, so the background goes through the same path
      // as the text over it.
      platform::run::context().events.echoOn = echo;
      platform::console::setTextWindow(1, 24);
      platform::console::clearScreen();
      platform::console::setColor(2);
      printAt(5, 10, sj("ああ"));
      printAt(5, 69, sj("いう") + "z" + sj("え"));
      // The text has another colour than the background, so the attributes show which cells it
      // changed, cut-off halves included.
      platform::console::setColor(12);
      printAt(5, c.column, c.text);
      results[echo ? 1 : 0] = vram();
    }
    platform::run::context().events.echoOn = false;
    // This comparison puts row 5 into the failure message; the two below compare the stored codes
    // and attributes themselves.
    EXPECT_EQ(screenText(results[0], 5, 5), screenText(results[1], 5, 5)) << c.why;
    EXPECT_TRUE(results[0].codes == results[1].codes) << c.why;
    EXPECT_TRUE(results[0].attributes == results[1].attributes) << c.why;
  }
}

}  // namespace
}  // namespace tarv::testing
