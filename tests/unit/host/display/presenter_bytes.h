#pragma once
// The presenter's bytes as the display's tests read them.

#include <string>

#include "host/display/presenter.h"
#include "machine/text_vram.h"

namespace tarv::host::display {

// What every full repaint starts with: plain style, cursor hidden, autowrap off, the
// whole terminal erased; the first move after it is absolute.
inline const std::string kRepaint = "\x1b[m\x1b[?25l\x1b[?7l\x1b[2J";

// The bytes that bring the terminal from the presenter's last frame to `vram`.
inline std::string render(Presenter& p, const machine::TextVram& vram) {
  std::string out;
  p.render(vram, out);
  return out;
}

}  // namespace tarv::host::display
