/*
 * Measures text in terminal columns by walking its code points, and pads by that measure rather
 * than by bytes.
 */
#include "plvkey/output/terminal_text.h"

#include "encoding/east_asian_width.h"
#include "encoding/utf8.h"

namespace tarv::plvkey::output {

int displayWidth(std::string_view utf8) {
  int width = 0;
  while (!utf8.empty()) {
    const encoding::Utf8Step step = encoding::decodeUtf8(utf8);
    // An invalid byte counts as one column; stepping over it keeps the loop moving.
    if (step.length == 0) {
      ++width;
      utf8.remove_prefix(1);
      continue;
    }
    width += encoding::eastAsianWidth(step.codePoint) == encoding::EastAsianWidth::Wide ? 2 : 1;
    utf8.remove_prefix(step.length);
  }
  return width;
}

std::string padded(std::string_view utf8, int width) {
  std::string out(utf8);
  // Text already `width` columns or wider comes back uncut.
  for (int w = displayWidth(utf8); w < width; ++w) out += ' ';
  return out;
}

}  // namespace tarv::plvkey::output
