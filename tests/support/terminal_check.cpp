/*
 * Walks the compared rows and columns once, works out from code and attribute the cell each
 * position should show, and collects the mismatches as text. A double-width pair is judged as a
 * unit, its left column first, and then stepped over whole.
 */
#include "terminal_check.h"

#include "host/display/pc98_glyphs.h"
#include "host/display/wide_glyphs.h"

namespace tarv::testing {

namespace {

std::string describe(const ScreenModel::Cell& cell) {
  std::string s = "\"" + cell.text + "\"";
  if (cell.reverse) s += " reverse";
  if (cell.blink) s += " blink";
  if (cell.underline) s += " underline";
  if (cell.color >= 0) s += " colour " + std::to_string(cell.color);
  return s;
}

bool same(const ScreenModel::Cell& a, const ScreenModel::Cell& b) {
  return a.text == b.text && a.reverse == b.reverse && a.blink == b.blink && a.underline == b.underline &&
         a.color == b.color;
}

ScreenModel::Cell styled(std::uint8_t attribute, std::string text) {
  ScreenModel::Cell cell;
  cell.text = std::move(text);
  cell.reverse = (attribute & machine::kAttrReverse) != 0;
  cell.blink = (attribute & machine::kAttrBlink) != 0;
  cell.underline = (attribute & machine::kAttrUnderline) != 0;
  // Reorders the colour bits to SGR numbering, red 1, green 2, blue 4: red with blue gives 5. All
  // three give 7, which becomes -1, the model's value for the default colour.
  const int color = ((attribute & machine::kAttrRed) ? 1 : 0) | ((attribute & machine::kAttrGreen) ? 2 : 0) |
                    ((attribute & machine::kAttrBlue) ? 4 : 0);
  cell.color = color == 7 ? -1 : color;
  return cell;
}

}  // namespace

std::string differencesFromVram(const ScreenModel& model, const machine::TextVram& vram, int rows, int columns,
                                int firstRow) {
  std::string report;
  int found = 0;
  for (int r = 1; r <= rows; ++r) {
    // With firstRow 2, terminal row 1 is checked against VRAM row 2 and row 24 against row 25.
    const int row = r + firstRow - 1;
    for (int c = 1; c <= columns; ++c) {
      const int column = c;
      const std::uint16_t code = vram.code(row, c);
      const auto attribute = static_cast<std::uint8_t>(vram.attribute(row, c));
      ScreenModel::Cell expected;  // a blank
      bool pair = false;
      if ((attribute & machine::kAttrShown) != 0) {
        // A zero high byte marks a single-byte code; any other code must prove to be the left half
        // of a pair.
        if ((code >> 8) == 0) {
          expected = styled(attribute, std::string(host::display::pc98Glyph(static_cast<std::uint8_t>(code))));
        } else if ((code & machine::kRightHalfBit) == 0 && c < columns &&
                   vram.code(row, c + 1) == (code | machine::kRightHalfBit)) {
          expected = styled(attribute, std::string(host::display::wideGlyph(code).utf8));
          pair = true;
        } else {
          expected = styled(attribute, " ");
        }
      }
      const ScreenModel::Cell& shown = model.cell(r, c);
      std::string problem;
      if (!same(shown, expected)) problem = "shows " + describe(shown) + ", VRAM has " + describe(expected);
      if (pair) {
        // The right column: the wide glyph's right half, or a blank in the pair's style
        // where the terminal drew the glyph narrow.
        ScreenModel::Cell right = expected;
        // Empty text in the model's right column is accepted as the wide glyph's second half;
        // anything else must be a blank.
        right.text = model.cell(r, c + 1).text.empty() ? "" : " ";
        // Looked at only when the left column matched, so a pair yields at most one line.
        if (problem.empty() && !same(model.cell(r, c + 1), right)) {
          problem = "right half shows " + describe(model.cell(r, c + 1)) + ", pair " + describe(expected);
        }
        ++c;
      }
      // The count rises only for a problem, and the first four are written out.
      if (!problem.empty() && ++found <= 4) {
        report += std::to_string(r) + "," + std::to_string(column) + " (screen row " + std::to_string(row) +
                  "): " + problem + "\n";
      }
    }
  }
  return report;
}

}  // namespace tarv::testing
