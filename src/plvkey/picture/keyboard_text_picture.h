#pragma once
// The keyboard picture `plvkey show --keyboard` prints: the PC-9801 keyboard in line
// drawing characters with every bound key marked, then what the marks mean, the keys of two
// or more actions and the bindings that name no key.

#include <string>
#include <string_view>
#include <vector>

#include "keyfile/key_bindings.h"
#include "plvkey/binding_problems.h"
#include "plvkey/picture/keyboard_arrangement.h"

namespace tarv::plvkey::picture {

struct TextPictureOptions {
  int columns = 80;     // the terminal's width: the wide arrangement when it fits
  bool colour = false;  // 1P's and 2P's marks in two colours (SGR), conflicts in a third
};

// The wide arrangement when `columns` hold it, the narrow one otherwise.
KeyboardShape textShapeFor(int columns);

// Columns the picture of `shape` takes.
int textPictureWidth(KeyboardShape shape);

// UTF-8, lines ended by LF; `fileName` is shown made safe for a terminal.
std::string keyboardTextPicture(std::string_view fileName, const keyfile::KeyFileContents& contents,
                                const std::vector<Problem>& problems, const TextPictureOptions& options);

}  // namespace tarv::plvkey::picture
