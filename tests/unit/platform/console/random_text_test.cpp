// Arbitrary bytes at arbitrary places never break the screen's rules: the cursor stays on
// the screen, rows outside the window keep their cells, and every double-width character
// keeps both halves.

#include <random>

#include "console_test.h"
#include "platform/console/text_screen_cells.h"

namespace tarv::testing {
namespace {

// Returns an empty string when the halves rule holds, otherwise the place of the first bad cell,
// row by row from the top, with that row's text. The caller compares the result with "" and so
// gets a readable failure.
std::string halvesProblem(const machine::TextVram& vram) {
  for (int row = 1; row <= machine::kTextRows; ++row) {
    for (int column = 1; column <= machine::kTextColumns; ++column) {
      const std::uint16_t c = vram.code(row, column);
      // The two halves of a character differ only in bit 7: 0x2204 needs 0x2284 on its right. The
      // column test comes first, so a left half in the last column fails without reading past the
      // row.
      const bool leftOk = !platform::console::isLeftHalf(c) ||
                          (column < machine::kTextColumns && vram.code(row, column + 1) == (c | 0x80));
      const bool rightOk = !platform::console::isRightHalf(c) ||
                           (column > 1 && vram.code(row, column - 1) == (c & ~0x80));
      if (!leftOk || !rightOk) {
        return "row " + std::to_string(row) + ", column " + std::to_string(column) + ": " +
               rowText(vram, row);
      }
    }
  }
  return "";
}

TEST_F(ConsoleTest, RandomTextsKeepTheScreensRules) {
  // The seed is fixed, so each run repeats the same texts and the round number in a message leads
  // back to the failing one.
  std::mt19937 random(20240601);
  // Bytes that matter most often: leads, controls, CR, 0xFF, plain letters.
  const std::uint8_t interesting[] = {0x82, 0x88, 0xE0, 0xFC, 0x07, 0x09, 0x0A, 0x0B, 0x0C,
                                      0x0D, 0x1C, 0x1D, 0x1E, 0x1F, 0xFF, 0x00, 'a', 0xA0};
  for (int round = 0; round < 3000; ++round) {
    // Between window changes the cells and the cursor carry over, so texts land on what earlier
    // rounds left behind.
    if (round % 50 == 0) {
      const int top = 1 + static_cast<int>(random() % 25);
      // The remainder is taken of at least 1: with top 25 it is 26 - 25, which gives a window of
      // one row.
      const int bottom = top + static_cast<int>(random() % static_cast<unsigned>(26 - top));
      platform::console::setTextWindow(top, bottom);
      markAllRows();
    }
    const machine::TextVram before = vram();
    const int top = state().windowTop;
    const int bottom = state().windowBottom;
    if (random() % 4 == 0) {
      // About half of these moves go to row 25, even when it lies below the window; the others
      // stay inside it.
      const int row = random() % 2 ? 25 : top + static_cast<int>(random() % static_cast<unsigned>(bottom - top + 1));
      platform::console::locate(row, 1 + static_cast<int>(random() % 80));
    }
    std::string text;
    const auto length = random() % 100;
    for (unsigned i = 0; i < length; ++i) {
      text.push_back(static_cast<char>(random() % 2 ? interesting[random() % sizeof interesting]
                                                    : random() % 256));
    }
    if (random() % 2) {
      platform::console::printLine(text);
    } else {
      platform::console::printText(text);
    }
    const std::string why = "round " + std::to_string(round);
    // Row 25 passes for any window because the locate above may have put the cursor there.
    ASSERT_TRUE((state().cursorRow >= top && state().cursorRow <= bottom) || state().cursorRow == 25)
        << why << ": row " << state().cursorRow;
    ASSERT_GE(state().cursorColumn, 1) << why;
    // Column 81 is the position just past a full row, so it is allowed although no cell has that
    // number.
    ASSERT_LE(state().cursorColumn, 81) << why;
    ASSERT_EQ(halvesProblem(vram()), "") << why;
    // Row 25 is left out, as text may have been sent there on purpose.
    for (int row = 1; row < 25; ++row) {
      if (row >= top && row <= bottom) continue;
      ASSERT_EQ(rowText(vram(), row), rowText(before, row)) << why << ": row " << row << " moved";
    }
  }
}

}  // namespace
}  // namespace tarv::testing
