#include "screens/selection_screen.h"

#include <optional>
#include <string>

#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"
#include "platform/steps/steps.h"

namespace tarv::screens {

namespace {

using platform::steps::loopFor;
using platform::steps::loopUntilResult;
using platform::steps::step;

// The cell of table row r stands on screen row r + 5.
constexpr int kFirstCellRow = 5;
constexpr int kNormalColor = 7;
constexpr int kHighlightColor = 15;

void drawScreen(state::RunState& state) {
  static const std::string kMenu = encoding::sjis("1.save 2.終了");
  static const std::string kPlayer1 = encoding::sjis("１Ｐ");
  static const std::string kPlayer2 = encoding::sjis("２Ｐ");
  const state::ActionNames& names = state.actionNames;

  step([&] { state.cursor = state::Cursor{1, 1}; });
  step([] { platform::console::setTextWindow(1, 25); });
  step([] { platform::console::clearScreen(); });
  step([] {
    // The menu line is written without a line end, so the screen does not scroll.
    platform::console::locate(25, 1);
    platform::console::printText(kMenu);
  });
  step([] {
    platform::console::locate(4, state::screenColumnOf(1));
    platform::console::printLine(kPlayer1);
  });
  step([] {
    platform::console::locate(4, state::screenColumnOf(2));
    platform::console::printLine(kPlayer2);
  });
  for (int player = 1; player <= state::kPlayerCount; ++player) {
    loopFor(1, state::kActionCount, [&](int row) {
      platform::console::locate(row + kFirstCellRow, state::screenColumnOf(player));
      platform::console::printLine(state::labelOf(names, row));
    });
  }
  step([&] { state.redrawFlag = true; });
}

// One pass of the polling loop; a result ends the screen.
std::optional<SelectionOutcome> pollingPass(state::RunState& state) {
  state::Cursor& cursor = state.cursor;
  const state::ActionNames& names = state.actionNames;

  // The pass's boundary is its first step's.
  const platform::keyboard::KeyString key = platform::keyboard::pollKey();

  int oldRow = 0;
  int oldColumn = 0;
  step([&] {
    oldRow = cursor.row;
    oldColumn = state::screenColumnOf(cursor);
  });

  // Each test compares the whole key string. A move goes on to the next test; an outcome
  // returns at once, with no wrap and no redraw.
  const std::optional<SelectionOutcome> outcome = step([&]() -> std::optional<SelectionOutcome> {
    namespace keys = platform::keyboard::keys;
    if (key == keys::kUp) --cursor.row;
    if (key == keys::kDown) ++cursor.row;
    if (key == keys::kLeft) --cursor.playerColumn;
    if (key == keys::kRight) ++cursor.playerColumn;
    if (key == keys::kF1) return SelectionOutcome::Save;
    if (key == keys::kF2) return SelectionOutcome::Quit;
    if (key == keys::kReturn) return SelectionOutcome::Capture;
    return std::nullopt;
  });
  if (outcome) return outcome;

  step([&] {
    if (cursor.playerColumn < 1) cursor.playerColumn = state::kPlayerCount;
    if (cursor.playerColumn > state::kPlayerCount) cursor.playerColumn = 1;
    if (cursor.row < 1) cursor.row = state::kActionCount;
    if (cursor.row > state::kActionCount) cursor.row = 1;
  });

  const int column = step([&] { return state::screenColumnOf(cursor); });

  const bool redraw = step([&] {
    return cursor.row != oldRow || column != oldColumn || state.redrawFlag;
  });
  if (redraw) {
    step([&] {
      // The cell that was highlighted goes back to normal, in the colour in force (7).
      platform::console::locate(oldRow + kFirstCellRow, oldColumn);
      platform::console::printLine(state::labelOf(names, oldRow));
    });
    step([&] {
      platform::console::locate(cursor.row + kFirstCellRow, column);
      platform::console::setColor(kHighlightColor);
      platform::console::printLine(state::labelOf(names, cursor.row));
      platform::console::setColor(kNormalColor);
    });
    step([&] { state.redrawFlag = false; });
  }
  return std::nullopt;
}

}  // namespace

SelectionOutcome runSelectionScreen(state::RunState& state) {
  drawScreen(state);
  return loopUntilResult([&] { return pollingPass(state); });
}

}  // namespace tarv::screens
