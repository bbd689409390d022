// Which 24 of the screen's 25 rows a 24-row terminal shows, and the presenter drawing that
// view: the rows in use are in sight, the view switches with a full repaint, and the
// cursor and the report land where the view puts them.

#include "host/display/screen_view.h"

#include <gtest/gtest.h>

#include <string>

#include "host/display/presenter.h"
#include "presenter_bytes.h"
#include "support/screen_model.h"
#include "support/terminal_check.h"
#include "support/vram_text.h"

namespace tarv::host::display {
namespace {

using machine::TextVram;
using testing::putText;
using testing::ScreenModel;

// Three values that differ only in the low bits: 0xE5 adds the reverse bit, 0x04, to normal text,
// and 0xE0 lacks bit 0, without which a cell shows nothing.
constexpr std::uint8_t kNormal = 0xE1;
constexpr std::uint8_t kHighlight = 0xE5;
constexpr std::uint8_t kHidden = 0xE0;

// The screens' shapes: what stands on the first row, a middle row and the last row.
TextVram selectionScreen() {
  // Row 1 stays empty and row 25 holds the menu, so a 24-row terminal has to show rows 2 to 25.
  // The highlight is on row 6, which either view contains.
  TextVram vram;
  putText(vram, 4, 20, "１Ｐ");
  putText(vram, 6, 20, "タイム　", kHighlight);
  putText(vram, 25, 1, "1.save 2.終了");
  return vram;
}

// The opposite shape: text on row 1 and nothing on row 25, so the view has to be rows 1 to 24.
TextVram capturePrompt() {
  TextVram vram;
  putText(vram, 1, 1, "１Ｐのタイム　のキーを変更します");
  putText(vram, 2, 1, "登録したいキーを押してください");
  return vram;
}

TEST(ScreenView, TheRowsInUseAreTheOnesInView) {
  struct Case {
    std::string firstRow;  // what row 1 holds ("" for nothing)
    std::uint8_t firstAttribute;
    std::string lastRow;   // what row 25 holds
    bool highlightBelow;   // a reverse cell on row 6
    int current;           // where the last frame began
    int expected;
    const char* why;
  };
  // A result of 1 means rows 1 to 24 and 2 means rows 2 to 25. If just one of the outer rows is in
  // use, the view includes it. If neither is, the current view stays, which avoids a needless
  // repaint. If both are, the menu row wins, except when row 1 holds the only highlight. A row is
  // in use when something on it shows: a reversed space counts and a hidden character doesn't.
  const Case cases[] = {
      {"", kNormal, "1.save 2.終了", true, 1, 2, "the selection screen: row 1 empty, the menu in view"},
      {"登録", kNormal, "", false, 2, 1, "the capture prompt: row 25 empty, row 1 in view"},
      {"Plovrin", kNormal, "", false, 2, 1, "the exit screen"},
      {"x", kNormal, "menu", false, 1, 2, "both in use: the menu row in view"},
      {"x", kNormal, "menu", true, 1, 2, "both in use, the highlight below row 1: both in view"},
      {"x", kHighlight, "menu", false, 2, 1, "both in use, the highlight on row 1 alone: the highlight"},
      {"x", kHighlight, "menu", true, 1, 2, "the highlight on row 1 and below: the menu row"},
      {"", kNormal, "", true, 1, 1, "both empty: the view stays where it was"},
      {"", kNormal, "", false, 2, 2, "both empty, and again"},
      {" ", kHighlight, "", false, 2, 1, "a space in reverse shows: row 1 is in use"},
      {"x", kHidden, "menu", false, 1, 2, "a hidden character shows nothing: row 1 is empty"},
  };
  for (const Case& k : cases) {
    TextVram vram;
    if (!k.firstRow.empty()) putText(vram, 1, 1, k.firstRow, k.firstAttribute);
    if (!k.lastRow.empty()) putText(vram, 25, 1, k.lastRow);
    // Text on a middle row is in sight in both views, so it must not sway the choice.
    putText(vram, 12, 30, "middle");
    if (k.highlightBelow) putText(vram, 6, 20, "ＢＯＭ　", kHighlight);
    EXPECT_EQ(firstShownRow(vram, kViewRows, k.current), k.expected) << k.why;
  }
}

TEST(ScreenView, OnlyAViewOneRowShortHasAChoice) {
  const TextVram vram = selectionScreen();
  // The current view is passed as 2 and the menu row is in use, both in favour of 2, yet the
  // answer is 1: with these heights the view is fixed at the top.
  for (const int shownRows : {25, 23, 19}) {
    EXPECT_EQ(firstShownRow(vram, shownRows, 2), 1) << shownRows << " rows shown";
  }
}

TEST(ScreenView, A24RowTerminalShowsTheSelectionScreenWithItsMenuAndNoNotice) {
  const TextVram vram = selectionScreen();
  Presenter p;
  p.resize({24, 80});
  ScreenModel model(24, 80);
  model.feed(render(p, vram));
  EXPECT_FALSE(p.noticeShown());
  // From here on screen row r stands on terminal row r - 1, so the menu on row 25 lands on row 24.
  // The 2 passed to the comparison below tells it about the same shift.
  EXPECT_EQ(p.firstShownRow(), 2);
  EXPECT_EQ(model.rowText(24), "1.save 2.終了") << "the menu on the terminal's last row";
  EXPECT_EQ(model.rowText(3), std::string(19, ' ') + "１Ｐ") << "screen row 4 on terminal row 3";
  EXPECT_EQ(testing::differencesFromVram(model, vram, 24, 80, 2), "");
  EXPECT_EQ(model.scrolls(), 0);
  EXPECT_TRUE(model.unexpected().empty());
}

TEST(ScreenView, TheViewSwitchesWithAFullRepaintAsTheScreenChanges) {
  Presenter p;
  p.resize({24, 80});
  ScreenModel model(24, 80);
  TextVram vram = selectionScreen();
  model.feed(render(p, vram));

  // The prompt is a VRAM of its own, so its count is set one past the last one drawn to make it
  // the next state. The lambda allows that while the result stays const.
  const TextVram prompt = [&] {
    TextVram next = capturePrompt();
    next.generation = vram.generation + 1;
    return next;
  }();
  const std::string toPrompt = render(p, prompt);
  // When the view shifts, each screen row moves to another terminal row, so what the terminal
  // holds no longer matches cell by cell and the frame starts from an erased screen.
  EXPECT_EQ(toPrompt.rfind(kRepaint, 0), 0u) << "a switch repaints in full";
  model.feed(toPrompt);
  EXPECT_EQ(p.firstShownRow(), 1);
  EXPECT_EQ(testing::differencesFromVram(model, prompt, 24, 80, 1), "");

  // A change within the same view is sent as a change.
  TextVram confirmation = prompt;
  // Row 3 is written on a copy of the prompt. Rows 1 and 25 stay as they were, so the view holds
  // and only the difference goes out.
  putText(confirmation, 3, 1, "登録します。");
  const std::string change = render(p, confirmation);
  EXPECT_NE(change.rfind(kRepaint, 0), 0u);
  model.feed(change);
  EXPECT_EQ(testing::differencesFromVram(model, confirmation, 24, 80, 1), "");

  TextVram back = selectionScreen();
  back.generation = confirmation.generation + 1;
  const std::string toSelection = render(p, back);
  EXPECT_EQ(toSelection.rfind(kRepaint, 0), 0u);
  model.feed(toSelection);
  EXPECT_EQ(model.rowText(24), "1.save 2.終了");
  EXPECT_EQ(testing::differencesFromVram(model, back, 24, 80, 2), "");
  EXPECT_EQ(model.scrolls(), 0);
}

TEST(ScreenView, TheCursorAndTheReportLandWhereTheViewPutsTheirRows) {
  struct Case {
    TextVram vram;
    int row;
    int column;
    int terminalRow;  // where the cursor stands afterwards
    int scrolls;
    const char* why;
  };
  TextVram exitScreen;
  putText(exitScreen, 1, 1, "Plovrin tarv ver 1.00 by Dravo.N");
  putText(exitScreen, 2, 1, "end program");
  // Column 81 first becomes column 1 of the next screen row, and then the view's shift is taken
  // off: 13 gives 14, which is terminal row 13. From row 25 the result is one row below the
  // terminal, so it scrolls once and the cursor stays on row 24. Screen row 1 is out of sight in
  // the second view and is held to the terminal's first row.
  const Case finishes[] = {
      {exitScreen, 3, 1, 3, 0, "after the exit screen: rows 1 to 24 in view, row 3 is row 3"},
      {selectionScreen(), 13, 81, 13, 0, "rows 2 to 25 in view: screen row 14 is terminal row 13"},
      {selectionScreen(), 25, 81, 24, 1, "past the last row: a line scrolls in"},
      {selectionScreen(), 1, 1, 1, 0, "a row above the view: the terminal's first row"},
  };
  for (const Case& c : finishes) {
    Presenter p;
    p.resize({24, 80});
    ScreenModel model(24, 80);
    model.feed(render(p, c.vram));
    std::string out;
    p.appendFinish(out, c.row, c.column);
    model.feed(out);
    EXPECT_EQ(model.cursorRow(), c.terminalRow) << c.why;
    EXPECT_EQ(model.scrolls(), c.scrolls) << c.why;
  }

  // The report after a failed save: below the selection screen, whose menu reaches the
  // terminal's last row, so a line scrolls in for it.
  Presenter p;
  p.resize({24, 80});
  ScreenModel model(24, 80);
  model.feed(render(p, selectionScreen()));
  // The row is counted on the screen, not on the terminal, where the same menu stands on row 24.
  EXPECT_EQ(p.lowestUsedRow(), 25) << "a screen row";
  std::string out;
  // The report belongs below the menu, which already fills terminal row 24. One scroll moves the
  // menu up to row 23 and leaves row 24 free for the cursor.
  p.appendHandOver(out);
  model.feed(out);
  EXPECT_EQ(model.cursorRow(), 24);
  EXPECT_EQ(model.cursorColumn(), 1);
  EXPECT_EQ(model.scrolls(), 1);
  EXPECT_EQ(model.rowText(23), "1.save 2.終了") << "the menu stays above the report";
}

}  // namespace
}  // namespace tarv::host::display
