#include "plvkey/picture/keyboard_arrangement.h"

#include <algorithm>

namespace tarv::plvkey::picture {

namespace {

using machine::KeyBlock;

// Between blocks side by side: half a key, so their borders never touch.
constexpr int kBlockGap = 2;

}  // namespace

BlockSize blockSize(KeyBlock block) {
  BlockSize size{0, 0};
  for (const machine::KeyboardKey& key : machine::keyboardKeys()) {
    if (key.block != block) continue;
    for (const machine::KeySpan& part : {key.place, key.second}) {
      if (part.width == 0) continue;
      size.width = std::max(size.width, part.x + part.width);
      size.rows = std::max(size.rows, part.row + 1);
    }
  }
  return size;
}

std::vector<BlockPlace> arrangeKeyboard(KeyboardShape shape) {
  const int mainWidth = blockSize(KeyBlock::kMain).width;
  const int editX = mainWidth + kBlockGap;
  const int editRight = editX + blockSize(KeyBlock::kEdit).width;
  const int vfWidth = blockSize(KeyBlock::kVfRow).width;
  const int keypadWidth = blockSize(KeyBlock::kKeypad).width;
  if (shape == KeyboardShape::kWide) {
    const int keypadX = editRight + kBlockGap;
    // The vf keys end where the keypad ends, as on the keyboard.
    return {{KeyBlock::kFunctionRow, 0, 0},
            {KeyBlock::kVfRow, keypadX + keypadWidth - vfWidth, 0},
            {KeyBlock::kMain, 0, 1},
            {KeyBlock::kEdit, editX, 1},
            {KeyBlock::kKeypad, keypadX, 1}};
  }
  // Below, the vf keys and the keypad stay at the right, under the edit keys.
  return {{KeyBlock::kFunctionRow, 0, 0},
          {KeyBlock::kMain, 0, 1},
          {KeyBlock::kEdit, editX, 1},
          {KeyBlock::kVfRow, editRight - vfWidth, 2},
          {KeyBlock::kKeypad, editRight - keypadWidth, 3}};
}

int keyboardWidth(KeyboardShape shape) {
  int width = 0;
  for (const BlockPlace& place : arrangeKeyboard(shape)) {
    width = std::max(width, place.x + blockSize(place.block).width);
  }
  return width;
}

std::vector<int> bandRows(KeyboardShape shape) {
  std::vector<int> rows;
  for (const BlockPlace& place : arrangeKeyboard(shape)) {
    if (rows.size() <= static_cast<std::size_t>(place.band)) rows.resize(static_cast<std::size_t>(place.band) + 1, 0);
    rows[static_cast<std::size_t>(place.band)] =
        std::max(rows[static_cast<std::size_t>(place.band)], blockSize(place.block).rows);
  }
  return rows;
}

}  // namespace tarv::plvkey::picture
