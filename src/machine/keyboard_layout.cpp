/*
 * Holds the keys as a constant table and hands it out as a read-only view. A row ties a key code
 * to its two names and to one or two spans inside a block. Rows follow physical position rather
 * than key code, so a reader that needs code order makes its own: LegendTable copies the rows,
 * sorts the copy and indexes it by code. Name lookup walks that sorted copy, so an edit to a code
 * or name here also changes what findKeyByName and describeKeyCode answer. Nothing is computed at
 * run time, so no set-up call has to come first.
 */
#include "machine/keyboard_layout.h"

namespace tarv::machine {

namespace {

using B = KeyBlock;

// Codes must stay unique and below 0x80, because LegendTable uses them unchecked as indexes into
// 128 slots; SHIFT therefore has one row with two spans. Names must differ once blanks and case
// are dropped: without its "KP", keypad 7 (0x42) would lose to 0x07, which lookup meets first.
// Left edges are absolute, so gaps are written out: f·5 ends at 34 + 5 = 39 and f·6 starts at 41.
// RETURN covers 54 to 62, then 58 to 62 one row down, beside ], which ends at 58. A row without a
// second span gets width 0, so spansTwoRows and hasSecondCap are both false.
constexpr KeyboardKey kKeys[] = {
    // STOP, COPY, f·1 .. f·5, f·6 .. f·10
    {0x60, "STOP", "STOP", B::kFunctionRow, {0, 0, 5}},
    {0x61, "COPY", "COPY", B::kFunctionRow, {0, 7, 5}},
    {0x62, "f·1", "F1", B::kFunctionRow, {0, 14, 5}},
    {0x63, "f·2", "F2", B::kFunctionRow, {0, 19, 5}},
    {0x64, "f·3", "F3", B::kFunctionRow, {0, 24, 5}},
    {0x65, "f·4", "F4", B::kFunctionRow, {0, 29, 5}},
    {0x66, "f·5", "F5", B::kFunctionRow, {0, 34, 5}},
    {0x67, "f·6", "F6", B::kFunctionRow, {0, 41, 5}},
    {0x68, "f·7", "F7", B::kFunctionRow, {0, 46, 5}},
    {0x69, "f·8", "F8", B::kFunctionRow, {0, 51, 5}},
    {0x6A, "f·9", "F9", B::kFunctionRow, {0, 56, 5}},
    {0x6B, "f·10", "F10", B::kFunctionRow, {0, 61, 5}},

    {0x52, "vf·1", "VF1", B::kVfRow, {0, 0, 5}},
    {0x53, "vf·2", "VF2", B::kVfRow, {0, 5, 5}},
    {0x54, "vf·3", "VF3", B::kVfRow, {0, 10, 5}},
    {0x55, "vf·4", "VF4", B::kVfRow, {0, 15, 5}},
    {0x56, "vf·5", "VF5", B::kVfRow, {0, 20, 5}},

    // ESC 1 2 3 4 5 6 7 8 9 0 - ^ ¥ BS
    {0x00, "ESC", "ESC", B::kMain, {0, 0, 4}},
    {0x01, "1", "1", B::kMain, {0, 4, 4}},
    {0x02, "2", "2", B::kMain, {0, 8, 4}},
    {0x03, "3", "3", B::kMain, {0, 12, 4}},
    {0x04, "4", "4", B::kMain, {0, 16, 4}},
    {0x05, "5", "5", B::kMain, {0, 20, 4}},
    {0x06, "6", "6", B::kMain, {0, 24, 4}},
    {0x07, "7", "7", B::kMain, {0, 28, 4}},
    {0x08, "8", "8", B::kMain, {0, 32, 4}},
    {0x09, "9", "9", B::kMain, {0, 36, 4}},
    {0x0A, "0", "0", B::kMain, {0, 40, 4}},
    {0x0B, "-", "-", B::kMain, {0, 44, 4}},
    {0x0C, "^", "^", B::kMain, {0, 48, 4}},
    {0x0D, "¥", "YEN", B::kMain, {0, 52, 4}},
    {0x0E, "BS", "BS", B::kMain, {0, 56, 6}},
    // TAB Q W E R T Y U I O P @ [ RETURN, whose lower part stands right of ]
    {0x0F, "TAB", "TAB", B::kMain, {1, 0, 6}},
    {0x10, "Q", "Q", B::kMain, {1, 6, 4}},
    {0x11, "W", "W", B::kMain, {1, 10, 4}},
    {0x12, "E", "E", B::kMain, {1, 14, 4}},
    {0x13, "R", "R", B::kMain, {1, 18, 4}},
    {0x14, "T", "T", B::kMain, {1, 22, 4}},
    {0x15, "Y", "Y", B::kMain, {1, 26, 4}},
    {0x16, "U", "U", B::kMain, {1, 30, 4}},
    {0x17, "I", "I", B::kMain, {1, 34, 4}},
    {0x18, "O", "O", B::kMain, {1, 38, 4}},
    {0x19, "P", "P", B::kMain, {1, 42, 4}},
    {0x1A, "@", "@", B::kMain, {1, 46, 4}},
    {0x1B, "[", "[", B::kMain, {1, 50, 4}},
    {0x1C, "RETURN", "RETURN", B::kMain, {1, 54, 8}, {2, 58, 4}},
    // CTRL CAPS A S D F G H J K L ; : ]
    {0x74, "CTRL", "CTRL", B::kMain, {2, 0, 5}},
    {0x71, "CAPS", "CAPS", B::kMain, {2, 5, 5}},
    {0x1D, "A", "A", B::kMain, {2, 10, 4}},
    {0x1E, "S", "S", B::kMain, {2, 14, 4}},
    {0x1F, "D", "D", B::kMain, {2, 18, 4}},
    {0x20, "F", "F", B::kMain, {2, 22, 4}},
    {0x21, "G", "G", B::kMain, {2, 26, 4}},
    {0x22, "H", "H", B::kMain, {2, 30, 4}},
    {0x23, "J", "J", B::kMain, {2, 34, 4}},
    {0x24, "K", "K", B::kMain, {2, 38, 4}},
    {0x25, "L", "L", B::kMain, {2, 42, 4}},
    {0x26, ";", ";", B::kMain, {2, 46, 4}},
    {0x27, ":", ":", B::kMain, {2, 50, 4}},
    {0x28, "]", "]", B::kMain, {2, 54, 4}},
    // SHIFT Z X C V B N M , . / _ SHIFT (the ro key is _)
    {0x70, "SHIFT", "SHIFT", B::kMain, {3, 0, 11}, {3, 55, 7}},
    {0x29, "Z", "Z", B::kMain, {3, 11, 4}},
    {0x2A, "X", "X", B::kMain, {3, 15, 4}},
    {0x2B, "C", "C", B::kMain, {3, 19, 4}},
    {0x2C, "V", "V", B::kMain, {3, 23, 4}},
    {0x2D, "B", "B", B::kMain, {3, 27, 4}},
    {0x2E, "N", "N", B::kMain, {3, 31, 4}},
    {0x2F, "M", "M", B::kMain, {3, 35, 4}},
    {0x30, ",", ",", B::kMain, {3, 39, 4}},
    {0x31, ".", ".", B::kMain, {3, 43, 4}},
    {0x32, "/", "/", B::kMain, {3, 47, 4}},
    {0x33, "_", "_", B::kMain, {3, 51, 4}},
    // カナ GRPH NFER SPACE XFER
    {0x72, "カナ", "KANA", B::kMain, {4, 3, 6}},
    {0x73, "GRPH", "GRPH", B::kMain, {4, 9, 6}},
    {0x51, "NFER", "NFER", B::kMain, {4, 15, 6}},
    {0x34, "SPACE", "SPACE", B::kMain, {4, 21, 24}},
    {0x35, "XFER", "XFER", B::kMain, {4, 45, 6}},

    // INS DEL / ROLL UP ROLL DOWN / ↑ / ← → / ↓
    {0x38, "INS", "INS", B::kEdit, {0, 0, 5}},
    {0x39, "DEL", "DEL", B::kEdit, {0, 5, 5}},
    {0x36, "ROLL UP", "ROLL UP", B::kEdit, {1, 0, 5}},
    {0x37, "ROLL DOWN", "ROLL DOWN", B::kEdit, {1, 5, 5}},
    {0x3A, "↑", "UP", B::kEdit, {2, 0, 10}},
    {0x3B, "←", "LEFT", B::kEdit, {3, 0, 5}},
    {0x3C, "→", "RIGHT", B::kEdit, {3, 5, 5}},
    {0x3D, "↓", "DOWN", B::kEdit, {4, 0, 10}},

    // HOME CLR HELP - / ; 7 8 9 * ; 4 5 6 + ; 1 2 3 = ; 0 , .
    {0x3E, "HOME CLR", "HOME CLR", B::kKeypad, {0, 0, 5}},
    {0x3F, "HELP", "HELP", B::kKeypad, {0, 5, 5}},
    {0x40, "KP -", "KP -", B::kKeypad, {0, 10, 5}},
    {0x41, "KP /", "KP /", B::kKeypad, {0, 15, 5}},
    {0x42, "KP 7", "KP 7", B::kKeypad, {1, 0, 5}},
    {0x43, "KP 8", "KP 8", B::kKeypad, {1, 5, 5}},
    {0x44, "KP 9", "KP 9", B::kKeypad, {1, 10, 5}},
    {0x45, "KP *", "KP *", B::kKeypad, {1, 15, 5}},
    {0x46, "KP 4", "KP 4", B::kKeypad, {2, 0, 5}},
    {0x47, "KP 5", "KP 5", B::kKeypad, {2, 5, 5}},
    {0x48, "KP 6", "KP 6", B::kKeypad, {2, 10, 5}},
    {0x49, "KP +", "KP +", B::kKeypad, {2, 15, 5}},
    {0x4A, "KP 1", "KP 1", B::kKeypad, {3, 0, 5}},
    {0x4B, "KP 2", "KP 2", B::kKeypad, {3, 5, 5}},
    {0x4C, "KP 3", "KP 3", B::kKeypad, {3, 10, 5}},
    {0x4D, "KP =", "KP =", B::kKeypad, {3, 15, 5}},
    {0x4E, "KP 0", "KP 0", B::kKeypad, {4, 0, 5}},
    {0x4F, "KP ,", "KP ,", B::kKeypad, {4, 5, 5}},
    {0x50, "KP .", "KP .", B::kKeypad, {4, 10, 5}},
};

}  // namespace

// The span owns nothing; it points at the table, which has static storage, so it and the string
// views in the rows stay valid for the whole run. Separate calls view the same array, which
// LegendTable relies on when it takes begin() from one call and end() from another; returning a
// fresh copy per call would break that. The table is a compile-time constant, so calling this
// while other static objects are being initialised also works.
std::span<const KeyboardKey> keyboardKeys() { return kKeys; }

}  // namespace tarv::machine
