#pragma once
// The terminal host's output side. On an output terminal the VRAM shows as frames
// (presenter.h, which keeps how far they have come) once the tool has drawn, and the
// shell's screen stays until then; direct
// console output (the beep, the fatal report) goes below the frame, made safe for the
// terminal (console_text.h), and a report takes the terminal over for good. At the end, and
// at a stop, the terminal gets its own modes back with the cursor below the frame. Output
// that is no terminal gets the bytes as they are. After a failed write nothing more is
// written.

#include <cstdint>
#include <span>
#include <string>

#include "host/display/console_text.h"
#include "host/display/presenter.h"
#include "host/terminal/screen_events.h"
#include "machine/text_vram.h"
#include "os/posix/output_ahead.h"
#include "os/posix/terminal_session.h"

namespace tarv::host::terminal {

class TerminalDisplay : public ScreenEvents {
 public:
  // Shows `vram` on the output of `session`, each write led by what `ahead` holds for it; all
  // three outlive the display. When the terminal loses what it showed (a resize, a stop),
  // every row of the VRAM is marked changed, so that the next frame is asked for and draws
  // it all anew.
  TerminalDisplay(machine::TextVram& vram, const os::posix::TerminalSession& session, os::posix::OutputAhead& ahead);
  // Whatever ended the run, the shell's cursor goes below what the frame left on the screen.
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  // What the terminal can do of what frames would send it.
  void useAbilities(display::TerminalAbilities abilities) { presenter_.useAbilities(abilities); }
  // The console starts: the terminal's size is read.
  void start();
  // Brings the terminal up to date with the VRAM's changed rows.
  void present();
  // Standard output that is no terminal gets these bytes unchanged; a terminal gets them
  // the safe way, as direct console output.
  void writeStandardOutput(std::span<const std::uint8_t> bytes);
  void directConsoleOutput(std::span<const std::uint8_t> bytes);
  // The last frame shows, the terminal's own modes come back, and the cursor stands at the
  // tool's cursor (a screen row and column), unless a report owns the terminal.
  void giveBack(int row, int column);

  void stopping() override;
  void resumed() override;
  void resized() override;

 private:
  void emit(const std::string& bytes);
  void writeUnchanged(std::span<const std::uint8_t> bytes);
  void resizePresenter();
  // The terminal's own modes back, the cursor at column 1 of the row below the frame.
  void leaveBelowFrame();
  void drawAllAnew();

  machine::TextVram& vram_;
  const os::posix::TerminalSession& session_;
  os::posix::OutputAhead& ahead_;
  host::display::Presenter presenter_;
  host::display::ConsoleText consoleText_;
  bool failed_ = false;  // a write to the terminal failed: nothing more is written to it
};

}  // namespace tarv::host::terminal
