#pragma once
// ncurses drawing on a pseudo-terminal of its own, counting the bytes it sends: the yardstick
// the presenter's output is measured against. Each frame is handed over whole, as an ncurses
// program would draw it (the window erased, every cell that is not blank written with
// mvwaddstr in its attributes, then wrefresh), and ncurses' optimiser decides what to send.

#include <cstddef>
#include <memory>
#include <string>

#include "machine/text_vram.h"

namespace tarv::bench {

class NcursesTerminal {
 public:
  // `type`: the terminfo entry ncurses draws for (TERM).
  NcursesTerminal(int rows, int columns, const char* type);
  ~NcursesTerminal();
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  // The bytes ncurses sends to bring the terminal to this frame; the first call's include
  // its start-up output.
  std::string draw(const machine::TextVram& frame);

  // ncurses' own name and version.
  static const char* version();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarv::bench
