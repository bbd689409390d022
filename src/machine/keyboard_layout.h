#pragma once
// The PC-9801 keyboard as it lies in front of the player: every key with its key code, the
// legend on its cap, its ASCII name, and where it sits. This table is the one place where a
// key is named; the legends (key_legends.h) and plvkey's keyboard pictures come from it.
//
// Keys sit in five blocks, which whoever draws the keyboard places as wholes. Within a
// block a key has a row (0 at the top) and a left edge and width in quarters of a letter
// key's width. Widths are the real ones where a cap's legend fits in them at one text
// column per quarter (f·1, INS and the keypad keys are a little wider than a letter key).

#include <cstdint>
#include <span>
#include <string_view>

#include "machine/key_codes.h"

namespace tarv::machine {

enum class KeyBlock : std::uint8_t {
  kFunctionRow,  // STOP and COPY, then f·1 to f·5 and f·6 to f·10, along the top
  kVfRow,        // vf·1 to vf·5, at the right end of the top row
  kMain,         // ESC to BS, TAB to RETURN, CTRL to ], SHIFT to SHIFT, カナ to XFER
  kEdit,         // INS and DEL, ROLL UP and ROLL DOWN, the cursor keys: right of the main block
  kKeypad,       // HOME CLR, HELP and the numeric keypad, at the right
};

// One part of a key cap in its block. A width of 0 is no part.
struct KeySpan {
  std::uint8_t row = 0;
  std::uint8_t x = 0;      // left edge, in quarter keys from the block's left edge
  std::uint8_t width = 0;  // in quarter keys; a letter key is 4
};

struct KeyboardKey {
  KeyCode code;
  std::string_view legend;     // UTF-8, as on the key cap: "Q", "RETURN", "↑", "f·1", "カナ"
  std::string_view asciiName;  // the same in ASCII: "Q", "RETURN", "UP", "F1", "KANA"
  KeyBlock block;
  KeySpan place;
  // A second part of the same key: the lower part of RETURN, which reaches into the row
  // below and joins the first part there, or the right-hand SHIFT, a cap of its own in the
  // same row (both SHIFT keys are the one key code 0x70).
  KeySpan second{};

  // RETURN: the second part joins the first, one key of two rows.
  bool spansTwoRows() const { return second.width != 0 && second.row != place.row; }
  // SHIFT: the second part is a cap of its own.
  bool hasSecondCap() const { return second.width != 0 && second.row == place.row; }
};

// Every key once, block by block, each block's rows top to bottom and left to right. The
// codes 0x57-0x5F, 0x6C-0x6F and 0x75-0x7F belong to no key and are not listed.
std::span<const KeyboardKey> keyboardKeys();

}  // namespace tarv::machine
