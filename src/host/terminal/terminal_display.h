#pragma once
// The terminal host's output side. On an output terminal the VRAM shows as frames
// (presenter.h) once the tool has drawn, and the shell's screen stays until then; direct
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
#include "host/posix/terminal_session.h"
#include "host/terminal/screen_events.h"
#include "machine/text_vram.h"

namespace tarv::host {

class TerminalDisplay : public ScreenEvents {
 public:
  // Shows `vram` on the output of `session`; both outlive the display.
  TerminalDisplay(const machine::TextVram& vram, const TerminalSession& session);
  // Whatever ended the run, the shell's cursor goes below what the frame left on the screen.
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  // The console starts: the terminal's size is read, and the VRAM as it is now is what the
  // shell's screen stands for until the tool draws.
  void start();
  // Brings the terminal up to date with the VRAM.
  void present();
  // Standard output that is no terminal gets these bytes unchanged; a terminal gets them
  // the safe way, as direct console output.
  void writeStandardOutput(std::span<const std::uint8_t> bytes);
  void directConsoleOutput(std::span<const std::uint8_t> bytes);
  // The last frame shows, the terminal's own modes come back, and the cursor stands at the
  // tool's cursor (a screen row and column), unless a report owns the terminal.
  void giveBack(int row, int column);

  void beforeWait() override { present(); }
  void stopping() override;
  void resumed() override { presenter_.invalidate(); }
  void resized() override;

 private:
  enum class Stage : std::uint8_t {
    Off,          // the console has not started: nothing to show
    ShellScreen,  // started, nothing drawn yet: the terminal shows the shell's screen
    Frames,       // the VRAM's frames are on the terminal
    Report,       // direct console output took the terminal over: no frame any more
    GivenBack,    // the console was given back
    Failed,       // a write failed: nothing more is written
  };

  void emit(const std::string& bytes);
  void writeUnchanged(std::span<const std::uint8_t> bytes);
  void resizePresenter();
  // The terminal's own modes back, the cursor at column 1 of the row below the frame.
  void leaveBelowFrame();

  const machine::TextVram& vram_;
  const TerminalSession& session_;
  Presenter presenter_;
  ConsoleText consoleText_;
  Stage stage_ = Stage::Off;
  std::uint64_t untouchedGeneration_ = 0;  // the VRAM as it was when the console started
};

}  // namespace tarv::host
