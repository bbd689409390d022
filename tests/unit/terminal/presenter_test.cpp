/*
 * Fills a text VRAM by hand, has a Presenter turn it into terminal bytes, and checks those bytes
 * either literally or by their effect on a ScreenModel that plays the terminal. A Presenter
 * remembers what it has sent: its first frame is a full repaint and later ones carry just the
 * differences, until a resize or an invalidate forces a repaint. A model must therefore receive
 * every frame of its Presenter in order, and the table-driven tests build new objects for each
 * case. The last tests cover leaving the screen, where terminal modes are restored and the cursor
 * is placed for whatever prints next.
 */
#include "platform/host/terminal/presenter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host/terminal/pc98_glyphs.h"
#include "platform/machine/text_vram.h"
#include "platform/text_screen_cells.h"
#include "screen_model.h"
#include "vram_text.h"

namespace tarv::host {
namespace {

using machine::TextVram;
using testing::putText;
using testing::ScreenModel;

// What every full repaint starts with: plain style, cursor hidden, autowrap off, the
// whole terminal erased from the top-left.
const std::string kRepaint = "\x1b[0m\x1b[?25l\x1b[?7l\x1b[H\x1b[2J";

// Starts from an empty string, so the result holds the bytes of this frame alone. The call also
// updates what the Presenter remembers, which is why some tests call it and drop the result.
std::string render(Presenter& p, const TextVram& vram) {
  std::string out;
  p.render(vram, out);
  return out;
}

// Renders into a model terminal of the presenter's size, checking nothing unexpected came.
void show(ScreenModel& model, Presenter& p, const TextVram& vram) {
  // The model keeps its contents between calls, so a second show() applies the differences on top
  // of the first frame, as a real terminal would.
  model.feed(render(p, vram));
  EXPECT_TRUE(model.unexpected().empty()) << model.unexpected().front();
}

TEST(Presenter, FirstFrameErasesTheTerminalAndDrawsOnlyWhatIsNotBlank) {
  TextVram vram;
  putText(vram, 3, 5, "A");
  Presenter p;
  EXPECT_EQ(render(p, vram), kRepaint + "\x1b[3;5HA");
}

TEST(Presenter, AnUnchangedScreenSendsNothing) {
  TextVram vram;
  putText(vram, 1, 1, "menu");
  Presenter p;
  render(p, vram);
  EXPECT_EQ(render(p, vram), "");
  // A write that leaves the cell as it was bumps the VRAM but changes nothing shown.
  putText(vram, 1, 1, "m");
  EXPECT_EQ(render(p, vram), "");
}

TEST(Presenter, OnlyChangedCellsAreSentEachAtAPositionItSets) {
  TextVram vram;
  putText(vram, 1, 1, "1P");
  Presenter p;
  render(p, vram);
  putText(vram, 2, 10, "x");
  putText(vram, 20, 1, "yz");
  // The neighbours y and z share one position sequence, while x on another row needs its own. The
  // unchanged "1P" is not sent again.
  EXPECT_EQ(render(p, vram), "\x1b[2;10Hx\x1b[20;1Hyz");
}

TEST(Presenter, AttributesBecomeSgr) {
  struct Case {
    std::uint8_t attribute;
    std::string sgr;  // empty: drawn in the plain style
    const char* why;
  };
  // Each attribute is a sum of bits: 0x01 shown, 0x02 blink, 0x04 reverse, 0x08 underline, 0x10
  // vertical line, 0x20 blue, 0x40 red, 0x80 green. For example, 0x61 is shown plus blue plus red,
  // which is magenta, SGR 35. Each sequence starts with 0, so nothing of an earlier style carries
  // over.
  const Case cases[] = {
      {0xE1, "", "colour 7, normal text: the terminal's own colours"},
      {0xE5, "\x1b[0;7m", "colour 15, the highlight: reverse"},
      {0xE3, "\x1b[0;5m", "blink"},
      {0xE9, "\x1b[0;4m", "underline"},
      {0xE7, "\x1b[0;7;5m", "colour 31: reverse and blink"},
      {0x01, "\x1b[0;30m", "black: no colour bits"},
      {0x21, "\x1b[0;34m", "blue bit"},
      {0x41, "\x1b[0;31m", "red bit"},
      {0x81, "\x1b[0;32m", "green bit"},
      {0xA1, "\x1b[0;36m", "green and blue: cyan"},
      {0x61, "\x1b[0;35m", "red and blue: magenta"},
      {0xC1, "\x1b[0;33m", "green and red: yellow"},
      {0xF1, "", "the vertical-line bit is not shown"},
  };
  for (const Case& c : cases) {
    TextVram vram;
    putText(vram, 2, 3, "A", c.attribute);
    Presenter p;
    EXPECT_EQ(render(p, vram), kRepaint + "\x1b[2;3H" + c.sgr + "A") << c.why;
  }
}

TEST(Presenter, HiddenCellsShowBlank) {
  struct Case {
    std::uint8_t attribute;
    const char* why;
  };
  const Case cases[] = {
      {0xE0, "shown bit clear"},
      {0xE4, "hidden wins over reverse: no field either"},
  };
  for (const Case& c : cases) {
    TextVram vram;
    putText(vram, 1, 1, "Aあ", c.attribute);
    Presenter p;
    // The bytes must end with the erase: hidden cells count as blank, so not even spaces are sent
    // for them. The text has a narrow and a wide character to cover both kinds.
    EXPECT_EQ(render(p, vram), kRepaint) << c.why;
  }
}

TEST(Presenter, StyleIsSentOnlyWhenItChanges) {
  TextVram vram;
  putText(vram, 2, 1, "ab", 0xE5);
  putText(vram, 2, 3, "c", 0xE1);
  Presenter p;
  // One sequence serves both a and b. Going back to the plain style takes an explicit reset,
  // without which c would be reversed too.
  EXPECT_EQ(render(p, vram), kRepaint + "\x1b[2;1H\x1b[0;7mab\x1b[0mc");
}

TEST(Presenter, AfterAWideGlyphTheCursorIsPlacedAgain) {
  TextVram vram;
  putText(vram, 2, 1, "あA");
  Presenter p;
  // The terminal may count "あ" as one column or two; "A" goes to column 3 either way.
  EXPECT_EQ(render(p, vram), kRepaint + "\x1b[2;1Hあ\x1b[3GA");
}

TEST(Presenter, AfterAnyNonAsciiNarrowGlyphTheCursorIsPlacedAgain) {
  TextVram vram;
  // The literal is split because A is a hexadecimal digit: written in one piece, the last escape
  // would be read as \xb1A.
  putText(vram, 2, 1, "\xef\xbd\xb1" "A");  // half-width katakana a, then A
  Presenter p;
  EXPECT_EQ(render(p, vram), kRepaint + "\x1b[2;1Hｱ\x1b[2GA");
}

TEST(Presenter, AnAmbiguousWidthPairBlanksItsRightColumnFirst) {
  TextVram vram;
  putText(vram, 1, 1, "Α");  // Greek capital alpha, a double-width pair in the VRAM
  Presenter p;
  const std::string bytes = render(p, vram);
  // The blank goes to column 2 before the glyph goes to column 1. A terminal that draws the glyph
  // narrow then shows a clean column 2, and one that draws it wide covers the blank. In the
  // opposite order the blank could cut off the right half. No row is sent because the erase left
  // the cursor on row 1.
  EXPECT_EQ(bytes, kRepaint + "\x1b[2G \x1b[1GΑ");
  ScreenModel model(25, 80);  // draws ambiguous narrow, as glibc counts it
  model.feed(bytes);
  EXPECT_EQ(model.cell(1, 1).text, "Α");
  EXPECT_EQ(model.cell(1, 2).text, " ");
}

TEST(Presenter, HalvesOnTheirOwnShowBlank) {
  // The right half of a character has the same code with kRightHalfBit added. A pair counts as one
  // character only if both codes agree and stand side by side, and each case breaks that in a
  // different way.
  const std::uint16_t a = testing::leftCodeOf("あ");
  struct Case {
    int column;
    std::uint16_t left;
    std::uint16_t right;
    const char* why;
  };
  const Case cases[] = {
      {10, static_cast<std::uint16_t>(a | machine::kRightHalfBit), 0x0041, "a right half with no left half before it"},
      {10, a, 0x0041, "a left half whose right neighbour is another character"},
      {10, a, static_cast<std::uint16_t>(testing::leftCodeOf("い") | machine::kRightHalfBit),
       "a left half beside the right half of another character"},
      {80, a, 0x0020, "a left half in the last column: no room for its right half"},
  };
  for (const Case& c : cases) {
    TextVram vram;
    vram.setCell(5, c.column, c.left, 0xE1);
    // Column 80 is the last, so the case there has no neighbour to set.
    if (c.column < 80) vram.setCell(5, c.column + 1, c.right, 0xE1);
    Presenter p;
    ScreenModel model(25, 80);
    show(model, p, vram);
    EXPECT_EQ(model.cell(5, c.column).text, " ") << c.why;
  }
}

TEST(Presenter, AJisCodeWithNoCharacterShowsAWidePlaceholder) {
  TextVram vram;
  vram.setCell(1, 1, 0x2109, 0xE1);  // JIS row 0x29 is empty
  // The right half has to match, or the pair would be shown as blank halves instead of the
  // placeholder. 0x2109 with 0x80 added is 0x2189.
  vram.setCell(1, 2, 0x2189, 0xE1);
  Presenter p;
  ScreenModel model(25, 80);
  show(model, p, vram);
  EXPECT_EQ(model.rowText(1), "〓");
}

TEST(Presenter, RedrawsFollowWideCharactersThatMoveOrSplit) {
  struct Case {
    std::string_view before;
    std::string_view after;
    const char* why;
  };
  const Case cases[] = {
      {"あ", "AB", "a wide character replaced by two narrow ones"},
      {"AB", "あ", "two narrow characters replaced by a wide one"},
      {"あ", " あ", "a wide character moved right by one column"},
      {" あ", "あ", "a wide character moved left by one column"},
      {"あい", "あう", "the second of two wide characters replaced"},
      {"あい", "Aい", "the left half's cell of the first replaced, the second kept"},
  };
  for (const Case& c : cases) {
    TextVram vram;
    putText(vram, 1, 1, c.before);
    Presenter p;
    ScreenModel model(25, 80);
    show(model, p, vram);
    // Without this, cells that the new text does not reach would keep the old one: going from " あ"
    // to "あ" would leave a stray right half in column 3. Nothing is rendered in between, so the
    // Presenter sees just the end result.
    platform::blankRows(vram, 1, 1);
    putText(vram, 1, 1, c.after);
    show(model, p, vram);
    std::string expected(c.after);
    while (!expected.empty() && expected.back() == ' ') expected.pop_back();
    EXPECT_EQ(model.rowText(1), expected) << c.why;
  }
}

TEST(Presenter, AFullScreenNeverScrollsTheTerminal) {
  struct Case {
    std::string lastRow;
    const char* why;
  };
  const std::string x80(80, 'X');
  const Case cases[] = {
      {x80, "a single-byte character in the last cell of the last row"},
      {std::string(78, 'X') + "あ", "a wide character in the last two cells"},
      {std::string(79, 'X') + "\xef\xbd\xb1", "a non-ASCII glyph in the last cell"},
  };
  for (const Case& c : cases) {
    TextVram vram;
    // The first 24 rows are filled to the edge as well, so a wrap at the end of any row would
    // disturb the rows checked below.
    for (int r = 1; r < 25; ++r) putText(vram, r, 1, x80);
    putText(vram, 25, 1, c.lastRow);
    Presenter p;
    ScreenModel model(25, 80);
    show(model, p, vram);
    EXPECT_EQ(model.scrolls(), 0) << c.why;
    // Checks the cause as well as the effect: the last cell may be written only while autowrap is
    // off, even if no scroll was seen.
    EXPECT_EQ(model.lastCellWritesWithAutowrap(), 0) << c.why;
    EXPECT_EQ(model.rowText(1), x80) << c.why;
    EXPECT_EQ(model.rowText(25), c.lastRow) << c.why;
  }
}

TEST(Presenter, EveryCodeShowsItsGlyphAndNoControlByteReachesTheTerminal) {
  TextVram vram;
  for (int code = 0; code < 256; ++code) {
    // Lays the 256 codes out as four rows of 64. Code 200, for example, goes to row 4, column 9,
    // and the check below uses the same sum. Codes below 0x20 would act as controls if they were
    // passed on unchanged.
    vram.setCell(1 + code / 64, 1 + code % 64, static_cast<std::uint16_t>(code), 0xE1);
  }
  Presenter p;
  ScreenModel model(25, 80);
  show(model, p, vram);
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(model.cell(1 + code / 64, 1 + code % 64).text, pc98Glyph(static_cast<std::uint8_t>(code)))
        << "code " << code;
  }
  EXPECT_EQ(model.scrolls(), 0);
}

TEST(Presenter, ASmallTerminalShowsWhatFitsAndANotice) {
  struct Case {
    TerminalSize size;
    int shownRows;
    std::string notice;  // on the terminal's last row; empty: none
    const char* why;
  };
  // Sizes are given as rows, then columns, while the notice names columns first, so {20, 60} reads
  // 60x20. The notice costs a screen row only where the terminal has no row to spare: 20 rows show
  // 19, but 30 rows show all 25 with the notice on row 30.
  const Case cases[] = {
      {{20, 60}, 19, "tarv needs an 80x25 terminal (this one is 60x20)", "smaller both ways"},
      {{24, 80}, 23, "tarv needs an 80x25 terminal (this one is 80x24)", "one row short"},
      {{30, 79}, 25, "tarv needs an 80x25 terminal (this one is 79x30)", "taller but narrower: the notice goes below the screen"},
      {{10, 30}, 9, "tarv needs 80x25, not 30x10", "too narrow for the notice: its short form"},
      {{5, 12}, 4, "tarv needs 8", "too narrow even for the short form: cut at the edge"},
      {{30, 100}, 25, "", "larger: the screen stands at the top-left"},
      {{25, 80}, 25, "", "exactly the screen"},
  };
  for (const Case& c : cases) {
    TextVram vram;
    // Each row has its own letter, A to Y, so a row shown in the wrong place would be noticed.
    for (int r = 1; r <= 25; ++r) putText(vram, r, 1, std::string(80, static_cast<char>('A' + r - 1)));
    Presenter p;
    p.resize(c.size);
    ScreenModel model(c.size.rows, c.size.columns);
    show(model, p, vram);
    const int width = std::min(c.size.columns, 80);
    for (int r = 1; r <= c.shownRows; ++r) {
      EXPECT_EQ(model.rowText(r), std::string(static_cast<std::size_t>(width), static_cast<char>('A' + r - 1)))
          << c.why << ", row " << r;
    }
    EXPECT_EQ(model.scrolls(), 0) << c.why;
    EXPECT_EQ(p.noticeShown(), !c.notice.empty()) << c.why;
    if (!c.notice.empty()) {
      EXPECT_EQ(model.rowText(c.size.rows), c.notice) << c.why;
      EXPECT_TRUE(model.cell(c.size.rows, 1).reverse) << c.why;
    } else if (c.size.rows > 25) {
      EXPECT_EQ(model.rowText(26), "") << c.why;
    }
  }
}

TEST(Presenter, ARepaintSendsTheWholeScreenAgain) {
  TextVram vram;
  putText(vram, 1, 1, "Plovrin", 0xE1);
  putText(vram, 4, 20, "ＢＯＭ　", 0xE5);
  Presenter fresh;
  const std::string firstFrame = render(fresh, vram);

  Presenter p;
  // Brings the Presenter up to date first. Another render would now send nothing, so the full
  // frame below can come only from invalidate().
  render(p, vram);
  p.invalidate();
  EXPECT_EQ(render(p, vram), firstFrame) << "invalidate";

  p.resize({25, 80});  // the same size, as after a SIGWINCH that changed nothing
  p.invalidate();
  EXPECT_EQ(render(p, vram), firstFrame) << "resize to the same size";
}

TEST(Presenter, AResizeRepaintsForTheNewSize) {
  TextVram vram;
  putText(vram, 1, 1, "top");
  Presenter p;
  render(p, vram);
  p.resize({20, 60});
  // The resize alone must cause the repaint, as invalidate() is not called here. The rfind at
  // position 0 tests that the bytes begin with kRepaint.
  const std::string bytes = render(p, vram);
  EXPECT_EQ(bytes.rfind(kRepaint, 0), 0u);
  // A new model of the new size starts empty, so what it shows comes from this frame alone.
  ScreenModel model(20, 60);
  model.feed(bytes);
  EXPECT_EQ(model.rowText(1), "top");
  EXPECT_EQ(model.rowText(20), "tarv needs an 80x25 terminal (this one is 60x20)");
}

TEST(Presenter, FinishingPutsTheShellsCursorAtTheToolsCursor) {
  struct Case {
    int row;
    int column;
    std::string position;
    int scrolls;
    const char* why;
  };
  // Column 81 is where the cursor stands after a full row of 80. From row 5 it moves to the start
  // of row 6. Below row 25 there is no row, so a newline sent from there scrolls the terminal by
  // one line.
  const Case cases[] = {
      {3, 1, "\x1b[3;1H", 0, "after the exit screen's two lines"},
      {5, 81, "\x1b[6;1H", 0, "past the right edge: the next row"},
      {25, 81, "\x1b[25;1H\n", 1, "past the right edge of the last row: the terminal scrolls a line in"},
  };
  for (const Case& c : cases) {
    TextVram vram;
    putText(vram, 1, 1, "end program");
    Presenter p;
    ScreenModel model(25, 80);
    show(model, p, vram);
    std::string out;
    p.appendFinish(out, c.row, c.column);
    // The sequences before the position undo what a repaint set: plain style, autowrap on, cursor
    // visible. Leaving one out would pass a changed terminal on to the shell.
    EXPECT_EQ(out, "\x1b[0m\x1b[?7h\x1b[?25h" + c.position) << c.why;
    model.feed(out);
    EXPECT_EQ(model.scrolls(), c.scrolls) << c.why;
    EXPECT_TRUE(model.cursorVisible()) << c.why;
    EXPECT_TRUE(model.autowrap()) << c.why;
  }
}

TEST(Presenter, FinishingASmallTerminalTakesTheNoticeAway) {
  TextVram vram;
  Presenter p;
  p.resize({20, 60});
  ScreenModel model(20, 60);
  show(model, p, vram);
  std::string out;
  p.appendFinish(out, 3, 1);
  model.feed(out);
  // The notice stood on row 20, well below the cursor's row 3, so the shell's output would not
  // have overwritten it soon.
  EXPECT_EQ(model.rowText(20), "");
  EXPECT_EQ(model.cursorRow(), 3);
}

TEST(Presenter, NothingIsSentAtTheEndWhenNoFrameWasDrawn) {
  Presenter p;
  std::string out;
  // No frame means that no terminal mode was changed, so there is nothing to restore and the
  // cursor must stay where it is.
  p.appendFinish(out, 3, 1);
  EXPECT_EQ(out, "");
  p.appendHandOver(out);
  EXPECT_EQ(out, "") << "direct console output before any frame goes where the shell's cursor is";
}

TEST(Presenter, HandingOverPutsTheCursorBelowTheFrameAndStopsDrawing) {
  struct Case {
    int lowestRow;
    int expectedRow;
    int scrolls;
    const char* why;
  };
  const Case cases[] = {
      {12, 13, 0, "the row below the lowest row in use"},
      {25, 25, 1, "the frame reaches the last row: a line scrolls in below it"},
  };
  for (const Case& c : cases) {
    TextVram vram;
    putText(vram, 1, 1, "1P");
    putText(vram, c.lowestRow, 40, "x");
    Presenter p;
    ScreenModel model(25, 80);
    show(model, p, vram);
    std::string out;
    p.appendHandOver(out);
    model.feed(out);
    EXPECT_EQ(model.cursorRow(), c.expectedRow) << c.why;
    EXPECT_EQ(model.cursorColumn(), 1) << c.why;
    EXPECT_EQ(model.scrolls(), c.scrolls) << c.why;
    // A scroll moves the frame up, so its lowest row is looked for one higher: 25 minus 1 is row
    // 24.
    EXPECT_NE(model.rowText(c.lowestRow - c.scrolls), "") << c.why << ": the frame's lowest row stays";
    EXPECT_TRUE(model.cursorVisible()) << c.why;
    EXPECT_TRUE(model.autowrap()) << c.why;
    putText(vram, 2, 1, "changed");
    // The VRAM did change, so an empty result shows that the hand-over stopped the drawing. A late
    // frame would overwrite the direct output.
    EXPECT_EQ(render(p, vram), "") << c.why;
  }
}

}  // namespace
}  // namespace tarv::host
