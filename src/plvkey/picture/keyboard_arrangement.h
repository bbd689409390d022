#pragma once
// Where the blocks of the keyboard go in a picture. The whole keyboard, keypad beside the
// main block as on the desk, needs more room than an 80-column terminal has; the narrow
// arrangement puts the vf keys and the keypad below instead.
//
// Positions are in quarter keys across and in bands down: a band is a strip of blocks side
// by side, as tall as its tallest block; each picture stacks the bands with its own gaps.

#include <vector>

#include "machine/keyboard_layout.h"

namespace tarv::plvkey::picture {

enum class KeyboardShape {
  kWide,    // top row, then the main block, the edit keys and the keypad side by side
  kNarrow,  // top row, main block and edit keys; below them the vf keys, then the keypad
};

struct BlockSize {
  int width;  // in quarter keys
  int rows;
};

struct BlockPlace {
  machine::KeyBlock block;
  int x;     // the block's left edge, in quarter keys
  int band;  // 0 at the top
};

BlockSize blockSize(machine::KeyBlock block);

// Every block once.
std::vector<BlockPlace> arrangeKeyboard(KeyboardShape shape);

// The right edge of the rightmost block, in quarter keys.
int keyboardWidth(KeyboardShape shape);

// The number of bands and the rows of each.
std::vector<int> bandRows(KeyboardShape shape);

}  // namespace tarv::plvkey::picture
