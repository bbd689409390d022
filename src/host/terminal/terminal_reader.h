#pragma once
// The terminal host's input side. The keyboard is the input terminal in raw mode or, when
// standard input is no terminal, the controlling terminal (openKeyboardTerminal), whose
// keys then only play the keyboard while key strings come from standard input. The bytes
// become keystrokes (terminal_input.h) that reach the keyboard side in their turn
// (keystroke_pacer.h); held keys come from the best source there is (terminal_held_keys.h).
// A descriptor is read when a wait found it readable, and a pump makes no system call
// otherwise; the clock is read once a wait ends, and that time stands for the bytes read
// until the next. Signals act at a pump or a wait, never in their handlers: an end request
// is STOP once the quit trap is on and ends the run before; a stop gives the terminal to the
// shell until the continue; what concerns the screen goes to the display (screen_events.h).

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "host/keys/held/held_key_settings.h"
#include "host/keys/held/held_key_source.h"
#include "host/keys/terminal_input.h"
#include "host/terminal/screen_events.h"
#include "host/terminal/standard_input_bytes.h"
#include "host/terminal/terminal_held_keys.h"
#include "machine/machine.h"
#include "os/posix/host_clock.h"
#include "os/posix/output_ahead.h"
#include "os/posix/signal_watch.h"
#include "os/posix/terminal_session.h"
#include "platform/run/host.h"

namespace tarv::host::terminal {

class TerminalReader {
 public:
  using InputState = platform::run::Host::InputState;
  using PumpPoint = platform::run::Host::PumpPoint;
  using StandardInputRead = platform::run::Host::StandardInputRead;

  // Reads the input of `session`, whose output's queries wait in `ahead` for the next write;
  // `keyboardFd` is the keyboard when that input is no terminal (-1: none), closed at the
  // end when `ownsKeyboardFd`. `stepBoundaryPumpDue` is
  // the host's flag of whether a step boundary's pump may hand anything over
  // (Host::stepBoundaryPumpDue), kept by the reader and raised by the signals. Everything
  // passed in outlives the reader.
  TerminalReader(machine::Machine& machine, os::posix::HostClock& clock, os::posix::TerminalSession& session,
                 os::posix::OutputAhead& ahead, os::posix::SignalWatch& signals, ScreenEvents& screen,
                 host::keys::held::HeldKeySettings heldKeys, int keyboardFd, bool ownsKeyboardFd,
                 std::atomic<bool>& stepBoundaryPumpDue);
  // The keyboard protocol's answer is read if it is still out; the keyboard terminal gets
  // its modes back.
  ~TerminalReader();
  TerminalReader(const TerminalReader&) = delete;
  TerminalReader& operator=(const TerminalReader&) = delete;

  // Keyboard start: raw mode on the keyboard. Whether standard input is the console.
  bool start();
  // The keyboard is given back: every held key goes up, the modes are the saved ones.
  void giveBack();

  // The platform seam's input calls (platform/run/host.h). The pump's stages, in order:
  // the signals that arrived, the bytes the last wait found, the sequences that have waited
  // long enough, the keystrokes whose turn has come. Between two waits only a signal
  // brings anything new (the bytes are read, and the time moves on, when a wait ends), so
  // then the pump hands keystrokes over and nothing more; and once it has, the step
  // boundaries need not pump again until a signal, a wait, the tool's next pollKey or the
  // records that hold keystrokes back let more go.
  InputState pump(PumpPoint where) {
    // Lowered before anything is looked at: a signal that comes from here on raises it anew.
    stepBoundaryPumpDue_.store(false, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if ((woken_ || os::posix::SignalWatch::pending()) && takeArrivals() == InputState::Over) {
      raiseStepBoundaryPump();
      return InputState::Over;
    }
    input_->handOver(where);
    if (input_->keystrokesWaitForRecords()) raiseStepBoundaryPump();
    return InputState::Open;
  }
  InputState waitForInput();
  StandardInputRead readStandardInputByte();
  // The source the host's senseKeyGroup reads: the one the choice of source found, the
  // choice made first where it is still to be made.
  host::keys::held::HeldKeySource& heldKeySource();
  // The host keys pressed that the run's keymap plays no PC-9801 key for.
  const host::keys::UnplayedKeys& unplayedKeys() const { return heldKeys_.unplayed(); }
  void pauseAndWaitForKey(os::posix::HostClock::Duration pause);

 private:
  // How far the run's end has come, as the input shows it.
  enum class Ending : std::uint8_t {
    None,       // keys come
    Requested,  // an end signal came (SIGTERM, SIGHUP, SIGINT, ...)
    HungUp,     // the keyboard's terminal hung up: no key comes any more
  };
  // What ended a wait: the descriptors waited on that have something (or hung up).
  struct Woken {
    bool keys = false;
    bool standardInput = false;
  };

  // The terminal the keys come from: standard input, or the keyboard terminal.
  os::posix::TerminalSession& keys() { return keyboardTerminal_ ? *keyboardTerminal_ : session_; }
  const os::posix::TerminalSession& keys() const { return keyboardTerminal_ ? *keyboardTerminal_ : session_; }
  bool readsTerminal() const { return keys().rawMode() && ending_ != Ending::HungUp; }
  bool keystrokesBackedUp() const;
  bool quitTrapOn() const;
  // Input may have come outside a pump: the next step boundary pumps.
  void raiseStepBoundaryPump() { stepBoundaryPumpDue_.store(true, std::memory_order_relaxed); }

  // The pump's stages that follow a wait or a signal: what arrived is taken.
  InputState takeArrivals();
  // Acts on the signals that arrived; how many asked for the end.
  int actOnSignals();
  void chooseHeldKeys();
  void suspend();
  // Takes what the terminal has sent, when the last wait found it readable. False when it
  // hung up just now.
  bool readArrivedKeys();
  void expireSequences();
  void deliverStop();
  // Blocks until `keysFd` or `standardInputFd` (-1: none) is readable, a signal arrives or
  // the deadline passes; then notes the time.
  Woken wait(int keysFd, int standardInputFd, std::optional<os::posix::HostClock::TimePoint> deadline);

  machine::Machine& machine_;
  os::posix::HostClock& clock_;
  os::posix::TerminalSession& session_;
  os::posix::OutputAhead& ahead_;
  os::posix::SignalWatch& signals_;
  std::atomic<bool>& stepBoundaryPumpDue_;
  ScreenEvents& screen_;
  // Closes the keyboard terminal's descriptor when the reader owns it, after the session
  // on it has given its modes back.
  struct OwnedFd {
    int fd = -1;
    ~OwnedFd();
  } keyboardFdOwner_;
  std::unique_ptr<os::posix::TerminalSession> keyboardTerminal_;
  std::unique_ptr<host::keys::TerminalInput> input_;
  TerminalHeldKeys heldKeys_;
  StandardInputBytes standardInput_;
  Ending ending_ = Ending::None;
  // When the last wait ended; whether a pump has taken what it found.
  os::posix::HostClock::TimePoint wokeAt_;
  bool woken_ = false;
  // What the last wait found readable and nobody has read since.
  bool keysReadable_ = false;
  bool standardInputReadable_ = false;
};

}  // namespace tarv::host::terminal
