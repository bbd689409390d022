#pragma once
// The keyboard picture `plvkey show --svg` writes: the same keyboard and marks as the text
// picture, as an SVG image for sharing and printing. Keys are rounded rectangles at their
// widths in the layout table, bound keys filled in their player's colour, keys of two or
// more actions in a third, free keys white; legends and marks are text, in a font list that
// has a Japanese face. Each key's shape carries its key code (data-code) for tools.

#include <string>
#include <string_view>
#include <vector>

#include "keyfile/key_bindings.h"
#include "plvkey/binding_problems.h"

namespace tarv::plvkey::picture {

// A whole SVG document in UTF-8; `fileName` goes into its title, made safe.
std::string keyboardSvg(std::string_view fileName, const keyfile::KeyFileContents& contents,
                        const std::vector<Problem>& problems);

}  // namespace tarv::plvkey::picture
