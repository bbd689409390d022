#include "platform/console/text_screen_writer.h"

#include "platform/console/console.h"
#include "platform/console/text_screen_cells.h"
#include "platform/console/text_screen_text.h"

namespace tarv::platform::console {

namespace {
constexpr int kLastColumn = machine::kTextColumns;  // 80
constexpr int kPastEdge = kLastColumn + 1;          // 81
}  // namespace

std::uint8_t ScreenTextWriter::attribute() const { return attributeOfColor(state_.color); }

bool ScreenTextWriter::cursorInWindow() const {
  return state_.cursorRow >= state_.windowTop && state_.cursorRow <= state_.windowBottom;
}

void ScreenTextWriter::write(std::string_view text) {
  if (state_.cursorColumn == kPastEdge) lineEnd();
  const int room = kPastEdge - state_.cursorColumn;
  if (echo_ == nullptr && text.size() <= static_cast<std::size_t>(room) &&
      isPlainSingleByteText(text)) {
    putCharacters(vram_, state_.cursorRow, state_.cursorColumn, text, attribute());
    state_.cursorColumn += static_cast<int>(text.size());
    return;
  }
  forEachTextUnit(text, [this](const TextUnit& unit) {
    switch (unit.kind) {
      case TextUnitKind::Character: character(unit.first); break;
      case TextUnitKind::DoubleWidth: doubleWidth(unit.first, unit.second); break;
      case TextUnitKind::Control: control(unit.first); break;
    }
  });
}

void ScreenTextWriter::lineEnd() {
  echo(kCarriageReturn);
  state_.cursorColumn = 1;
  // On the last row outside the window, a line end acts as on the window's bottom row:
  // the window scrolls and the last row stays as it is.
  const bool onLastRowOutside =
      state_.cursorRow == state_.rows && state_.windowBottom < state_.rows;
  if (onLastRowOutside || state_.cursorRow == state_.windowBottom) {
    scrollRowsUp(vram_, state_.windowTop, state_.windowBottom);
    state_.cursorRow = state_.windowBottom;
  } else {
    ++state_.cursorRow;
  }
}

void ScreenTextWriter::clear() {
  vram_.blankRows(state_.windowTop, state_.windowBottom);
  // The last row (the function-key row) is blanked even when the window leaves it out.
  vram_.blankRows(state_.rows, state_.rows);
  state_.cursorRow = state_.windowTop;
  state_.cursorColumn = 1;
}

void ScreenTextWriter::character(std::uint8_t b) {
  if (state_.cursorColumn == kPastEdge) lineEnd();
  putCharacter(vram_, state_.cursorRow, state_.cursorColumn, b, attribute());
  ++state_.cursorColumn;
  echo(b);
}

void ScreenTextWriter::doubleWidth(std::uint8_t lead, std::uint8_t trail) {
  // Both halves go on one row: from column 80 the character wraps, and column 80 keeps
  // what it held.
  if (state_.cursorColumn >= kLastColumn) lineEnd();
  putDoubleWidth(vram_, state_.cursorRow, state_.cursorColumn, doubleWidthCodes(lead, trail),
                 attribute());
  state_.cursorColumn += 2;
  echo(lead);
  echo(trail);
}

void ScreenTextWriter::control(std::uint8_t b) {
  switch (b) {
    case kBell: {
      const std::uint8_t bell[] = {kBell};
      host_.directConsoleOutput(bell);
      echo(b);
      return;
    }
    case kTab:
      echo(b);
      tab();
      return;
    case kLineFeed:
    case kCarriageReturn:
      lineEnd();
      return;
    default:
      break;
  }
  echo(b);
  switch (b) {
    case kHome:
      state_.cursorRow = state_.windowTop;
      state_.cursorColumn = 1;
      break;
    case kClear: clear(); break;
    case kCursorRight: cursorRight(); break;
    case kCursorLeft: cursorLeft(); break;
    case kCursorUp:
      if (cursorInWindow() && state_.cursorRow != state_.windowTop) --state_.cursorRow;
      break;
    case kCursorDown:
      if (cursorInWindow() && state_.cursorRow != state_.windowBottom) ++state_.cursorRow;
      break;
    default: break;
  }
}

void ScreenTextWriter::tab() {
  // Spaces, wrapping like any character, up to the next of columns 9, 17, ..., 81.
  std::string* const echo = echo_;
  echo_ = nullptr;  // the printer gets the tab itself, not its spaces
  do {
    character(' ');
  } while ((state_.cursorColumn - 1) % 8 != 0);
  echo_ = echo;
}

void ScreenTextWriter::cursorRight() {
  if (state_.cursorColumn < kLastColumn) {
    ++state_.cursorColumn;
  } else if (cursorInWindow() && state_.cursorRow != state_.windowBottom) {
    ++state_.cursorRow;
    state_.cursorColumn = 1;
  }
}

void ScreenTextWriter::cursorLeft() {
  if (state_.cursorColumn > 1) {
    --state_.cursorColumn;
  } else if (cursorInWindow() && state_.cursorRow != state_.windowTop) {
    --state_.cursorRow;
    state_.cursorColumn = kLastColumn;
  }
}

}  // namespace tarv::platform::console
