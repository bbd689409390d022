#include "host/display/screen_view.h"

#include <cstdint>

namespace tarv::host::display {

namespace {

constexpr int kFirstRow = 1;
constexpr int kLastRow = machine::kTextRows;

bool shown(std::uint16_t attribute) { return (attribute & machine::kAttrShown) != 0; }

bool reversed(std::uint16_t attribute) { return shown(attribute) && (attribute & machine::kAttrReverse) != 0; }

// Whether any cell of the row shows something: a character other than a space, or a space
// in reverse or underlined.
bool rowInUse(const machine::TextVram& vram, int row) {
  for (int column = 1; column <= machine::kTextColumns; ++column) {
    const std::uint16_t attribute = vram.attribute(row, column);
    if (!shown(attribute)) continue;
    if (vram.code(row, column) != machine::kBlankCode) return true;
    if ((attribute & (machine::kAttrReverse | machine::kAttrUnderline)) != 0) return true;
  }
  return false;
}

bool rowHasReverse(const machine::TextVram& vram, int row) {
  for (int column = 1; column <= machine::kTextColumns; ++column) {
    if (reversed(vram.attribute(row, column))) return true;
  }
  return false;
}

bool highlightOnFirstRowAlone(const machine::TextVram& vram) {
  if (!rowHasReverse(vram, kFirstRow)) return false;
  for (int row = kFirstRow + 1; row <= kLastRow; ++row) {
    if (rowHasReverse(vram, row)) return false;
  }
  return true;
}

}  // namespace

int firstShownRow(const machine::TextVram& vram, int shownRows, int current) {
  if (shownRows != kViewRows) return kFirstRow;
  const bool firstInUse = rowInUse(vram, kFirstRow);
  const bool lastInUse = rowInUse(vram, kLastRow);
  if (!firstInUse && !lastInUse) return current;
  if (!firstInUse) return kFirstRow + 1;
  if (!lastInUse) return kFirstRow;
  return highlightOnFirstRowAlone(vram) ? kFirstRow : kFirstRow + 1;
}

}  // namespace tarv::host::display
