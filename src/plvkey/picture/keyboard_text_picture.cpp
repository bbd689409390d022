/*
 * Builds a text report: the drawn keyboard, the legend, then lists that appear only when they have
 * entries. keyboardTextPicture works out the marks once, and they feed both the drawing and the
 * lists. picture stacks the bands on one canvas, and drawBlock fills each block in two passes,
 * borders first and cap text second. Positions across are counted in quarters of a key, one
 * terminal column each.
 */
#include "plvkey/picture/keyboard_text_picture.h"

#include <array>

#include "plvkey/actions.h"
#include "plvkey/output/terminal_text.h"
#include "plvkey/picture/key_cap_text.h"
#include "plvkey/picture/keyboard_marks.h"
#include "plvkey/picture/text_canvas.h"
#include "state/action_names.h"

namespace tarv::plvkey::picture {

namespace {

using machine::KeyboardKey;
using machine::KeySpan;

// A key row is a border line and two lines of text; the border is shared with the row below.
constexpr int kLinesPerRow = 3;
constexpr int kBandGap = 1;  // blank lines between bands

// The extra line closes the last row: five rows take 5 * 3 + 1 = 16 lines.
int bandLines(int rows) { return rows * kLinesPerRow + 1; }

// The line drawing character where four cells meet, from which sides a border leaves it.
std::string_view junction(bool up, bool down, bool left, bool right) {
  static constexpr std::array<std::string_view, 16> kByArms = {
      // index: up 1, down 2, left 4, right 8
      "",  "",  "",  "│", "",  "┘", "┐", "┤", "",  "└", "┌", "├", "─", "┴", "┬", "┼",
  };
  // Entries with a single arm are empty because none can occur: going round the four cells, one
  // change of owner alone cannot lead back to the first. Four equal cells give index 0 and draw
  // nothing.
  return kByArms[(up ? 1 : 0) | (down ? 2 : 0) | (left ? 4 : 0) | (right ? 8 : 0)];
}

void drawBlock(TextCanvas& canvas, const BlockPlace& place, int top, const KeyboardMarks& marks) {
  const BlockSize size = blockSize(place.block);
  // Which key covers each quarter of each row; borders run where two neighbours differ.
  std::vector<std::vector<int>> owner(static_cast<std::size_t>(size.rows),
                                      std::vector<int>(static_cast<std::size_t>(size.width), -1));
  for (const KeyboardKey& key : machine::keyboardKeys()) {
    if (key.block != place.block) continue;
    // Both parts of a two-part key get the same code, so no border runs between them; a part of
    // width 0 claims nothing.
    for (const KeySpan& part : {key.place, key.second}) {
      for (int q = part.x; q < part.x + part.width; ++q) {
        owner[part.row][static_cast<std::size_t>(q)] = key.code;
      }
    }
  }
  // Outside the block counts as -1, like a gap, so a key at the edge gets its outer border while a
  // gap there gets none.
  const auto own = [&](int row, int q) {
    if (row < 0 || row >= size.rows || q < 0 || q >= size.width) return -1;
    return owner[static_cast<std::size_t>(row)][static_cast<std::size_t>(q)];
  };
  // Both loops run one past the last cell, to draw the bottom and right borders.
  for (int line = 0; line <= size.rows * kLinesPerRow; ++line) {
    const int row = line / kLinesPerRow;
    for (int c = 0; c <= size.width; ++c) {
      std::string_view drawn;
      if (line % kLinesPerRow == 0) {
        const int upLeft = own(row - 1, c - 1), upRight = own(row - 1, c);
        const int downLeft = own(row, c - 1), downRight = own(row, c);
        drawn = junction(upLeft != upRight, downLeft != downRight, upLeft != downLeft, upRight != downRight);
      } else if (own(row, c - 1) != own(row, c)) {
        drawn = "│";
      }
      if (!drawn.empty()) canvas.write(place.x + c, top + line, drawn);
    }
  }
  for (const KeyboardKey& key : machine::keyboardKeys()) {
    if (key.block != place.block) continue;
    const KeyMark* mark = markOn(marks, key.code);
    for (const KeySpan& cap : textCaps(key)) {
      const int inner = cap.width - 1;
      const std::vector<CapLine> lines = keyCapLines(key, mark, inner);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        // The left border takes the cap's first column, leaving width - 1 for text. A line of
        // width 1 in a cap of width 4 has 3 columns inside and starts (3 - 1) / 2 = 1 in; an odd
        // spare column falls on the right.
        int column = place.x + cap.x + 1 + (inner - capLineWidth(lines[i])) / 2;
        const int line = top + cap.row * kLinesPerRow + 1 + static_cast<int>(i);
        for (const CapSegment& segment : lines[i]) {
          canvas.write(column, line, segment.text, segment.ink);
          // Advance by columns, not bytes, or a segment after Japanese text would land too far
          // right.
          column += output::displayWidth(segment.text);
        }
      }
    }
  }
}

std::string picture(KeyboardShape shape, const KeyboardMarks& marks, bool colour) {
  const std::vector<int> rows = bandRows(shape);
  std::vector<int> bandTop;
  int height = 0;
  for (int bandRowCount : rows) {
    if (!bandTop.empty()) height += kBandGap;
    bandTop.push_back(height);
    height += bandLines(bandRowCount);
  }
  TextCanvas canvas(textPictureWidth(shape), height);
  for (const BlockPlace& place : arrangeKeyboard(shape)) {
    drawBlock(canvas, place, bandTop[static_cast<std::size_t>(place.band)], marks);
  }
  return canvas.render(colour);
}

// Four actions to a line: "T タイム   time  ".
std::string markMeanings() {
  constexpr std::size_t kPerLine = 4;
  std::string out;
  std::string line;
  std::size_t onLine = 0;
  for (const state::Action& action : state::actions()) {
    line += (onLine == 0 ? "  " : " ") + std::string(1, actionMark(action.row)) + " " +
            output::padded(action.label, 8) + " " + output::padded(action.name, 6);
    // A line goes out only once it holds four entries; the eight actions fill two exactly.
    if (++onLine == kPerLine) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line + "\n";
      line.clear();
      onLine = 0;
    }
  }
  return out;
}

std::string listed(std::string_view heading, const std::vector<std::string>& lines) {
  if (lines.empty()) return "";
  std::string out = "\n" + std::string(heading) + "\n";
  for (const std::string& line : lines) out += "  " + line + "\n";
  return out;
}

}  // namespace

KeyboardShape textShapeFor(int columns) {
  return columns >= textPictureWidth(KeyboardShape::kWide) ? KeyboardShape::kWide : KeyboardShape::kNarrow;
}

// One column more than the quarters: the right border of the rightmost keys.
int textPictureWidth(KeyboardShape shape) { return keyboardWidth(shape) + 1; }

std::string keyboardTextPicture(std::string_view fileName, const keyfile::KeyFileContents& contents,
                                const std::vector<Problem>& problems, const TextPictureOptions& options) {
  const KeyboardMarks marks = keyboardMarks(contents, problems);
  std::string out = "Key file: " + output::escapeForTerminal(fileName) + "\n\n";
  out += picture(textShapeFor(options.columns), marks, options.colour);
  out += "\n" + std::string(kMarksHeading) + "\n" + markMeanings();
  out += "  " + std::string(kConflictMark) + " " + std::string(kConflictMeaning) + "\n";
  out += listed(kSeveralKeysHeading, marks.severalKeys);
  out += listed(kSharedHeading, marks.shared);
  out += listed(kOffPictureHeading, marks.offPicture);
  return out;
}

}  // namespace tarv::plvkey::picture
