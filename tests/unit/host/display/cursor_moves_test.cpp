// The cheapest cursor move and style change from what the terminal is known to have.

#include "host/display/cursor_moves.h"

#include <gtest/gtest.h>

#include <string>

#include "host/display/cell_style.h"
#include "host/display/terminal_sequences.h"
#include "support/screen_model.h"

namespace tarv::host::display {
namespace {

// Checks that cursor moves and style changes use the fewest bytes and still have the right effect.
// A table pins the exact bytes for chosen moves, including which form wins a tie. A sweep then
// plays moves on a model terminal, which catches output that is short but lands elsewhere. The
// last table does for style changes what the first does for moves. Rows and columns count from 1,
// and 0 means the terminal's position is not known.
TEST(CursorMoves, TheShortestOfTheWaysThere) {
  struct Case {
    CursorPosition from;
    CursorPosition to;
    // The text of the cells between the two positions, which may be written again in place of a
    // move. To go three columns right, bcd is three bytes against four for CUF 3, so the text
    // wins; bcde only equals the four bytes of CHA 6, so the move does.
    std::string_view redraw;
    std::string bytes;
    const char* why;
    // Set where a line feed keeps the column. Three of them are three bytes against four for CUD
    // 3, while four only equal CUD 4 and lose the tie.
    bool lineFeed = false;
  };
  // Ties have fixed winners, so a change of preference fails here even when the length stays the
  // same. CUF 12 and CHA 40 are both five bytes, and CHA is taken. CUD with CUB is seven bytes,
  // which loses to the seven of CUP 7;20 but beats the eight of CUP 10;20.
  const Case cases[] = {
      {{6, 28}, {6, 28}, "", "", "already there"},
      {{6, 28}, {6, 1}, "", "\r", "column 1 of the same row: a carriage return"},
      {{6, 0}, {6, 1}, "", "\r", "a carriage return needs no known column"},
      {{6, 28}, {6, 27}, "", "\b", "one to the left: a backspace"},
      {{6, 28}, {6, 25}, "", "\b\b\b", "three backspaces are as short as any other way"},
      {{6, 28}, {6, 20}, "", "\x1b[8D", "eight to the left: CUB with its count"},
      {{6, 28}, {6, 29}, "", "\x1b[C", "one to the right: CUF with the count left out"},
      {{6, 38}, {6, 40}, "", "\x1b[2C", "two to the right: CUF, shorter than CHA 40"},
      {{6, 28}, {6, 40}, "", "\x1b[40G", "CUF 12 is no shorter than CHA 40"},
      {{6, 2}, {6, 79}, "", "\x1b[79G", "as long as CUF 77: CHA"},
      {{6, 0}, {6, 9}, "", "\x1b[9G", "column not known: CHA"},
      {{6, 28}, {7, 28}, "", "\x1b[B", "one row down, same column: CUD alone"},
      {{7, 28}, {6, 28}, "", "\x1b[A", "one row up: CUU alone"},
      {{6, 28}, {7, 27}, "", "\x1b[B\b", "down and left: CUD then a backspace, shorter than CUP"},
      {{9, 28}, {10, 20}, "", "\x1b[B\x1b[8D", "CUD and CUB, shorter than CUP 10;20"},
      {{6, 28}, {7, 20}, "", "\x1b[7;20H", "CUP 7;20 is as short as CUD and CUB"},
      {{12, 28}, {13, 1}, "", "\x1b[B\r", "down to column 1: shorter than CUP 13"},
      {{6, 0}, {7, 20}, "", "\x1b[7;20H", "column not known, another row: CUP beats CUD and CHA"},
      {{13, 48}, {25, 1}, "", "\x1b[25H", "CUP to column 1 leaves the column out"},
      {{13, 48}, {1, 1}, "", "\x1b[H", "home"},
      {{0, 0}, {4, 20}, "", "\x1b[4;20H", "nothing known: CUP"},
      {{6, 2}, {6, 3}, "b", "b", "one cell's text is shorter than CUF"},
      {{6, 2}, {6, 5}, "bcd", "bcd", "three cells' text is shorter than CUF 3"},
      {{6, 2}, {6, 6}, "bcde", "\x1b[6G", "four cells' text is as long as a move: the move"},
      {{6, 2}, {6, 4}, "あ", "あ", "a wide glyph's three bytes are shorter than CUF 2"},
      {{6, 0}, {6, 3}, "b", "\x1b[3G", "no redraw from an unknown column"},
      {{6, 5}, {6, 3}, "b", "\b\b", "no redraw to the left"},
      {{6, 28}, {7, 28}, "", "\n", "where a line feed only moves down: one line feed", true},
      {{6, 33}, {7, 1}, "", "\n\r", "down to column 1: a line feed and a carriage return", true},
      {{6, 28}, {9, 28}, "", "\n\n\n", "three line feeds are shorter than CUD 3", true},
      {{6, 28}, {10, 28}, "", "\x1b[4B", "four are not", true},
      {{7, 28}, {6, 28}, "", "\x1b[A", "a line feed never goes up", true},
  };
  for (const Case& c : cases) {
    std::string out;
    appendCursorMove(out, c.from, c.to, MoveOptions{.lineFeed = c.lineFeed, .redraw = c.redraw});
    EXPECT_EQ(out, c.bytes) << c.why;
  }
}

// A terminal without CHA (a VT100, a VT220) is sent the other moves, whatever they cost.
TEST(CursorMoves, WithoutAColumnOnTheRowTheOtherMovesGo) {
  const struct {
    CursorPosition from;
    CursorPosition to;
    std::string bytes;
    const char* why;
  } cases[] = {
      {{6, 28}, {6, 40}, "\x1b[12C", "CUF 12, though CHA 40 would be as short"},
      {{6, 2}, {6, 79}, "\x1b[77C", "CUF 77"},
      {{6, 0}, {6, 9}, "\x1b[6;9H", "column not known: CUP"},
      {{6, 0}, {6, 1}, "\r", "a carriage return still"},
      {{9, 28}, {10, 20}, "\x1b[B\x1b[8D", "CUD and CUB"},
      {{6, 0}, {7, 20}, "\x1b[7;20H", "column not known, another row: CUP"},
  };
  for (const auto& c : cases) {
    std::string out;
    appendCursorMove(out, c.from, c.to, MoveOptions{.lineFeed = false, .redraw = {}, .columnAddress = false});
    EXPECT_EQ(out, c.bytes) << c.why;
  }
}

TEST(CursorMoves, EveryMoveLandsWhereItShouldOnATerminal) {
  // From every known position to a spread of targets, on the model terminal, with CHA and
  // without it.
  const int rows[] = {1, 2, 6, 13, 24, 25};
  const int columns[] = {1, 2, 3, 9, 10, 20, 28, 40, 79, 80};
  for (bool columnAddress : {true, false}) {
  for (bool lineFeed : {false, true}) {
  for (int fromRow : rows) {
    for (int fromColumn : columns) {
      for (int toRow : rows) {
        for (int toColumn : columns) {
          testing::ScreenModel model(25, 80);
          std::string out;
          sequence::appendCursorPosition(out, fromRow, fromColumn);
          appendCursorMove(out, {fromRow, fromColumn}, {toRow, toColumn},
                           MoveOptions{.lineFeed = lineFeed, .redraw = {}, .columnAddress = columnAddress});
          if (!columnAddress) {
            ASSERT_EQ(out.find('G'), std::string::npos) << "no CHA: " << out;
          }
          model.feed(out);
          ASSERT_TRUE(model.unexpected().empty()) << model.unexpected().front();
          ASSERT_EQ(model.cursorRow(), toRow) << fromRow << "," << fromColumn << " -> " << toRow << "," << toColumn;
          ASSERT_EQ(model.cursorColumn(), toColumn) << fromRow << "," << fromColumn << " -> " << toRow << "," << toColumn;
        }
      }
    }
  }
  }
  }
}

// Each change is either single attributes switched on and off or a reset followed by what remains.
// Blink off alone is five bytes, against six for a reset with reverse set again. From reverse and
// blink to underline, the reset takes six bytes where 25;27;4 would take ten.
TEST(StyleChange, TheShortestSgrFromTheStyleInForce) {
  const CellStyle plain = kPlainStyle;
  const CellStyle reverse{.reverse = true};
  const CellStyle reverseBlink{.reverse = true, .blink = true};
  // The number is the last digit of the SGR colour: color 2 is set by 32, and 39 returns to the
  // default.
  const CellStyle red{.color = 1};
  const CellStyle redReverse{.color = 1, .reverse = true};
  const CellStyle underline{.underline = true};
  struct Case {
    CellStyle from;
    CellStyle to;
    std::string bytes;
    const char* why;
  };
  const Case cases[] = {
      {plain, plain, "", "no change, no bytes"},
      {plain, reverse, "\x1b[7m", "only what is added"},
      {reverse, plain, "\x1b[m", "back to plain: the bare reset"},
      {reverse, reverseBlink, "\x1b[5m", "blink added to reverse"},
      {reverseBlink, reverse, "\x1b[25m", "blink taken away: shorter than a reset and a set"},
      {reverseBlink, underline, "\x1b[0;4m", "two taken away, one added: the reset is shorter"},
      {red, redReverse, "\x1b[7m", "the colour stays"},
      {redReverse, reverse, "\x1b[39m", "back to the default colour"},
      {red, CellStyle{.color = 2}, "\x1b[32m", "another colour"},
      {underline, reverse, "\x1b[0;7m", "one taken away, one added: the reset is shorter"},
  };
  for (const Case& c : cases) {
    std::string out;
    appendStyleChange(out, c.from, c.to);
    EXPECT_EQ(out, c.bytes) << c.why;
  }
}

// A VT100 turns no attribute off alone (no SGR 24, 25, 27): what goes is reset.
TEST(StyleChange, WithoutTurningOneAttributeOffItResets) {
  const CellStyle reverse{.reverse = true};
  const CellStyle reverseBlink{.reverse = true, .blink = true};
  const CellStyle underline{.underline = true};
  const struct {
    CellStyle from;
    CellStyle to;
    std::string bytes;
  } cases[] = {
      {reverseBlink, reverse, "\x1b[0;7m"},
      {reverse, reverseBlink, "\x1b[5m"},  // only added: no reset needed
      {reverse, kPlainStyle, "\x1b[m"},
      {underline, reverse, "\x1b[0;7m"},
  };
  for (const auto& c : cases) {
    std::string out;
    appendStyleChange(out, c.from, c.to, false);
    EXPECT_EQ(out, c.bytes);
  }
}

}  // namespace
}  // namespace tarv::host::display
