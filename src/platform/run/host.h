#pragma once
// What the platform layer asks of the system it runs on. A host feeds the machine's keyboard
// side from real input and presents the machine's text VRAM; the terminal host does it on a
// Linux terminal, the headless host in tests. Nothing above this seam touches the OS for the
// console or the keyboard.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>

namespace tarv::platform::run {

struct ConsoleStart {
  int cursorRow = 1;     // the system cursor when the tool starts, 1-based
  int cursorColumn = 1;
  bool outputIsConsole = true;  // false: standard output goes to a file or another device
};

class Host {
 public:
  virtual ~Host() = default;

  // --- start and end ----------------------------------------------------------------
  // initConsole's questions: where the cursor stands, and whether standard output is the
  // console.
  virtual ConsoleStart startConsole() = 0;
  // Keyboard start-up: take the keyboard (the terminal's modes are saved first). Answers
  // whether standard input is the console.
  virtual bool startKeyboard() = 0;
  // The console is given back: the last frame is shown, the cursor is shown again and
  // stands at the tool's cursor (1-based; column 81 is past the right edge).
  virtual void restoreConsole(int cursorRow, int cursorColumn) = 0;
  // The keyboard is given back (the saved terminal modes are restored).
  virtual void restoreKeyboard() = 0;

  // --- input ------------------------------------------------------------------------
  enum class PumpPoint {
    StepBoundary,  // pollEvents
    PollKey,       // pollKey, before it takes from the key buffer
  };
  // Whether the run goes on. Over: the run must end now, as endProgram ends it, because
  // an end request (a signal) came before the quit trap was on to take it as STOP, or the
  // keyboard's terminal hung up and no quit key can come any more. The platform ends the
  // run (endRun); a host never ends it itself.
  enum class InputState : std::uint8_t { Open, Over };
  // Hands every keystroke that has arrived to the machine's keyboard side. Never blocks.
  virtual InputState pumpInput(PumpPoint where) = 0;
  // Whether a step boundary's pump may hand anything over; a step boundary pumps only while
  // this holds, and pollKey pumps always. It holds until the host lowers it, so a host that
  // never does is pumped at every boundary. One that does raises it again whenever input or
  // a signal arrives, or keystrokes wait only for the records the platform is about to take.
  bool stepBoundaryPumpDue() const { return stepBoundaryPumpDue_.load(std::memory_order_relaxed); }
  // Called when a pass of the tool found nothing to do, once the platform has shown the
  // frame: blocks until input (or a signal, or an internal deadline such as the ESC
  // timeout) may have arrived, on the keyboard or, when it is not the console, on standard
  // input. Returns without having handed anything to the machine; pumpInput does.
  virtual InputState waitForInput() = 0;
  // What a read of standard input that is not the console found.
  struct StandardInputRead {
    enum class Kind : std::uint8_t {
      Byte,           // `byte` came
      End,            // the input is over
      KeyboardEvent,  // the keyboard side has recorded something, to act on first
      NotYet,         // no byte yet: the tool waits for input (waitForInput) and asks again
    };
    Kind kind = Kind::End;
    std::uint8_t byte = 0;
  };
  // Standard input that is not the console: the next byte, without waiting for it. The
  // keyboard is still there meanwhile (the console's own keyboard, end requests as STOP);
  // what it recorded is acted on before the next byte is taken.
  virtual StandardInputRead readStandardInputByte() = 0;
  // INT 18h function 04h: the mask of held keys of group g (0-15) at this moment.
  virtual std::uint8_t senseKeyGroup(int group) = 0;

  // --- output -----------------------------------------------------------------------
  // Brings the terminal up to date with the VRAM: the rows the VRAM marks as changed since
  // the last frame (TextVram::changedRows), which the platform clears once this returns.
  // The platform asks for a frame before each wait, when a row changed.
  virtual void present() = 0;
  // Standard output that is not the console (handle 1): these bytes, unchanged.
  virtual void writeStandardOutput(std::span<const std::uint8_t> bytes) = 0;
  // MS-DOS direct console output (INT 21h function 06h): goes to standard output, below
  // whatever the screen shows when that is the terminal. Used for the beep (0x07) and the
  // fatal error report. Shift-JIS bytes.
  virtual void directConsoleOutput(std::span<const std::uint8_t> bytes) = 0;
  // The standard printer device (DOS handle 4); false when the write failed.
  virtual bool writePrinter(std::span<const std::uint8_t> bytes) = 0;
  // The fatal report's wait, once its prompt is out: `pause` passes first, so that a key
  // already on its way is thrown away with those typed before; then the pending input is
  // thrown away and one key is awaited without echo.
  virtual void pauseAndWaitForKey(std::chrono::milliseconds pause) = 0;

 protected:
  // What stepBoundaryPumpDue reads. Atomic, and lock-free, so that a signal handler may
  // raise it.
  std::atomic<bool>& stepBoundaryPumpFlag() { return stepBoundaryPumpDue_; }

 private:
  static_assert(std::atomic<bool>::is_always_lock_free);
  std::atomic<bool> stepBoundaryPumpDue_{true};
};

}  // namespace tarv::platform::run
