#pragma once
// What the terminal host's reader tells its display: the moments of the input side that
// concern the screen.

namespace tarv::host::terminal {

class ScreenEvents {
 public:
  virtual ~ScreenEvents() = default;
  // The process stops (the stop key, SIGTSTP): the shell gets the terminal, with its cursor
  // below the frame.
  virtual void stopping() = 0;
  // The process goes on after a stop; the shell may have drawn meanwhile.
  virtual void resumed() = 0;
  // The terminal's size changed (SIGWINCH).
  virtual void resized() = 0;
};

}  // namespace tarv::host::terminal
