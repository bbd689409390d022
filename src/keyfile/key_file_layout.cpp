/*
 * Ties the 34 numbers of the key file to their places in KeyFileContents through one table of
 * pointers in file order. Reading, writing and the finiteness check all walk that table, so the
 * three cannot disagree about the layout. Reading stores through the pointers as numbers arrive;
 * the other two point them into a copy, since the table needs non-const access.
 */
#include "keyfile/key_file_layout.h"

#include <array>
#include <cmath>

#include "keyfile/field_reader.h"
#include "keyfile/number_format.h"

namespace tarv::keyfile {

namespace {

// The file's lines: 1P's rows, the spacer's line, 2P's rows.
constexpr std::size_t kRows = kRowsPerTable;
constexpr std::size_t kLines = 2 * kRows + 1;

// The 17 lines' two numbers each, in file order.
std::array<std::array<float*, 2>, kLines> linesOf(KeyFileContents& c, float& spacerAgain) {
  std::array<std::array<float*, 2>, kLines> lines{};
  for (std::size_t row = 0; row < kRows; ++row) {
    lines[row] = {&c.player1[row].group, &c.player1[row].mask};
    // Player 2 starts after the spacer's line: row 0 is lines[9], row 7 is lines[16].
    lines[kRows + 1 + row] = {&c.player2[row].group, &c.player2[row].mask};
  }
  // The ninth line, index 8. Its first number goes to the caller's variable and only its second to
  // the contents.
  lines[kRows] = {&spacerAgain, &c.spacer};
  return lines;
}

}  // namespace

int readKeyFileNumbers(ByteSource& source, KeyFileContents& into,
                       const std::function<void()>& afterRecord, ReadingNotes* notes) {
  FieldReader reader(source);
  float firstSpacer = 0.0f;
  for (const auto& line : linesOf(into, firstSpacer)) {
    for (float* number : line) {
      const NumberResult r = reader.readNumberField();
      // Set before the error check, so the caller learns of it even when this field ends the load.
      if (notes != nullptr) notes->numbersRanAcrossLines = reader.fieldRanAcrossLines();
      if (r.error != 0) return r.error;
      *number = r.value;
    }
    if (afterRecord) afterRecord();
  }
  return 0;
}

std::string keyFileText(const KeyFileContents& contents) {
  KeyFileContents c = contents;
  float spacerAgain = c.spacer;
  std::string text;
  for (const auto& line : linesOf(c, spacerAgain)) {
    text += formatNumberField(*line[0]);
    text += ',';
    text += formatNumberField(*line[1]);
    text += "\r\n";
  }
  return text;
}

bool allNumbersWritable(const KeyFileContents& contents) {
  KeyFileContents c = contents;
  float spacerAgain = c.spacer;
  for (const auto& line : linesOf(c, spacerAgain)) {
    if (!std::isfinite(*line[0]) || !std::isfinite(*line[1])) return false;
  }
  return true;
}

}  // namespace tarv::keyfile
