#include "host/terminal/terminal_host.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/display/console_text.h"
#include "host/display/presenter.h"
#include "host/display/terminal_sequences.h"
#include "host/keys/held/held_key_choice.h"
#include "host/keys/held/held_key_log.h"
#include "host/keys/held/held_key_source_factory.h"
#include "host/keys/held/terminal_held_key_probes.h"
#include "host/keys/keystroke_pacer.h"
#include "host/keys/kitty/keyboard_protocol.h"
#include "host/keys/terminal_input.h"
#include "host/posix/controlling_terminal.h"
#include "host/posix/emergency_restore.h"
#include "host/posix/fd_io.h"
#include "host/posix/signal_watch.h"
#include "host/posix/terminal_session.h"
#include "host/printer/printer_device.h"
#include "machine/key_codes.h"

namespace tarv::host {

namespace {
constexpr std::size_t kReadChunk = 4096;
// A burst of pasted text is taken in slices, so one pump never holds the tool for long.
constexpr int kMaxReadsPerPump = 16;
}  // namespace

struct TerminalHost::Impl {
  Impl(machine::Machine& m, HostClock& c, int inputFd, int outputFd, HeldKeySettings settings, int keyboardFd,
       bool ownsKeyboardFd)
      : machine(m),
        clock(c),
        session(inputFd, outputFd),
        keyboardFdOwner{ownsKeyboardFd ? keyboardFd : -1},
        input(std::make_unique<TerminalInput>(m.keyboard)),
        heldKeys(makeHeldKeySource(m)),
        heldKeySettings(std::move(settings)),
        queryAhead(c) {
    if (keyboardFd >= 0 && !session.inputIsTerminal()) {
      keyboardTerminal = std::make_unique<TerminalSession>(keyboardFd, keyboardFd);
    }
  }

  ~Impl() {
    // Whatever ended the run, the terminal is given back: its modes (the session's
    // destructor), and the shell's cursor below what the frame left on the screen.
    settleQueryAhead();
    if (displayOwned()) {
      std::string out;
      appendLeaveBelowFrame(out);
      emit(out);
    }
    emergency::forgetDisplay();
  }

  // --- output -------------------------------------------------------------------------
  bool displayOwned() const {
    return session.outputIsTerminal() && consoleStarted && !consoleRestored && !outputFailed &&
           presenter.hasDrawn() && !presenter.handedOver();
  }

  void emit(const std::string& bytes) {
    if (bytes.empty() || outputFailed) return;
    if (!writeAll(session.outputFd(), bytes)) outputFailed = true;
  }

  void present() {
    if (!consoleStarted || !session.outputIsTerminal() || outputFailed || consoleRestored ||
        presenter.handedOver()) {
      return;
    }
    // Until the tool has written to its screen there is nothing to show, and the shell's
    // screen stays as it is (a report before any screen appears where the shell left off).
    if (!presenter.hasDrawn() && machine.vram.generation == untouchedGeneration) return;
    std::string out;
    presenter.useLineFeed(session.lineFeedReachesTerminal());
    presenter.render(machine.vram, out);
    if (out.empty()) return;
    emergency::keepDisplay(session.outputFd(), sequence::kCrashRestore);
    emit(out);
  }

  void resizePresenter() {
    const posix::WindowSize size = session.windowSize();
    presenter.resize(TerminalSize{size.rows, size.columns});
  }

  // The terminal's own modes back, the cursor at column 1 of the row below the frame.
  void appendLeaveBelowFrame(std::string& out) {
    const int lowest = presenter.lowestUsedRow();
    if (lowest == 0) {
      presenter.appendFinish(out, 1, 1);
    } else {
      presenter.appendFinish(out, lowest, machine::kTextColumns + 1);
    }
  }

  // --- signals ------------------------------------------------------------------------
  // Acts on what arrived. Returns the number of requests to end the run.
  int actOnSignals() {
    const SignalWatch::Arrived arrived = signals.take();
    if (arrived.stopRequested) suspend();
    if (arrived.continued) {
      // Stopped and continued from outside: the shell may have changed the terminal.
      keys().resumeRawMode();
      presenter.invalidate();
    }
    if (arrived.resized) {
      resizePresenter();
      presenter.invalidate();
    }
    if (arrived.endRequests > 0) endRequested = true;
    return arrived.endRequests;
  }

  void suspend() {
    if (displayOwned()) {
      std::string out;
      appendLeaveBelowFrame(out);
      emit(out);
    }
    emergency::forgetDisplay();
    input->releaseHeldKeys();  // no key stays held across a stop
    settleQueryAhead();
    const bool wasRaw = keys().rawMode();
    keys().leaveRawMode();
    signals.stopProcess();
    if (wasRaw) keys().enterRawMode();
    presenter.invalidate();
  }

  // --- input --------------------------------------------------------------------------
  // The terminal the keyboard's keys come from: standard input, or the keyboard terminal
  // when standard input is not one.
  TerminalSession& keys() { return keyboardTerminal ? *keyboardTerminal : session; }
  const TerminalSession& keys() const { return keyboardTerminal ? *keyboardTerminal : session; }
  bool readsTerminal() const { return keys().rawMode() && !inputGone; }

  // So many keystrokes wait for the tool to read them that more bytes stay in the
  // terminal's buffer for now.
  bool keystrokesBackedUp() const { return input->keystrokesWaiting() >= KeystrokePacer::kReadLimit; }

  // Takes what the terminal has sent. False when it hung up.
  bool readTerminal() {
    if (!readsTerminal()) return true;
    std::array<std::uint8_t, kReadChunk> buffer;
    for (int i = 0; i < kMaxReadsPerPump && !keystrokesBackedUp(); ++i) {
      pollfd p{keys().inputFd(), POLLIN, 0};
      if (::poll(&p, 1, 0) <= 0) return true;
      if ((p.revents & POLLIN) == 0) {
        inputGone = true;  // POLLHUP, POLLERR or POLLNVAL with nothing left to read
        return false;
      }
      const long n = readSome(keys().inputFd(), buffer);
      if (n == -1) return true;
      if (n <= 0) {
        inputGone = true;
        return false;
      }
      input->feed(std::span(buffer.data(), static_cast<std::size_t>(n)), clock.now());
    }
    return true;
  }

  // An end request is no key of the terminal's: STOP comes at once, past the keys waiting.
  void deliverStop() {
    machine.keyboard.deliver(machine::Keystroke::press(machine::key::kStop));
    machine.keyboard.deliver(machine::Keystroke::release(machine::key::kStop));
  }

  bool quitTrapOn() const { return machine.keyboard.trap(machine::kQuitTrapNumber).on; }

  InputState pump(PumpPoint where) {
    int endRequests = actOnSignals();
    // Before the quit trap is on, an end request ends the run plainly.
    if (endRequests > 0 && !quitTrapOn()) return InputState::Over;
    if (!readTerminal()) {
      endRequested = true;
      if (!quitTrapOn()) return InputState::Over;
      ++endRequests;
    }
    // Keys typed before the request stay pending: STOP acts at the next step boundary.
    for (int i = 0; i < endRequests; ++i) deliverStop();
    if (const auto deadline = input->deadline(); deadline && clock.now() >= *deadline) {
      input->expire(clock.now());
    }
    input->pump(where);
    return InputState::Open;
  }

  // Blocks until `fd` or `keyboardFd` (if any) is readable, a signal arrives or the
  // deadline passes. Returns the poll result bits: 1 input, 2 signal, 4 keyboard.
  int block(int fd, std::optional<HostClock::TimePoint> deadline, int keyboardFd = -1) {
    std::array<pollfd, 3> fds{};
    nfds_t count = 0;
    if (signals.fd() >= 0) fds[count++] = pollfd{signals.fd(), POLLIN, 0};
    const nfds_t inputSlot = count;
    if (fd >= 0) fds[count++] = pollfd{fd, POLLIN, 0};
    const nfds_t keyboardSlot = count;
    if (keyboardFd >= 0) fds[count++] = pollfd{keyboardFd, POLLIN, 0};
    if (deadline && clock.now() >= *deadline) return 0;
    if (count == 0 && !deadline) return 0;  // nothing could ever wake this wait
    if (clock.waitFor(std::span(fds.data(), count), deadline) == 0) return 0;  // the deadline, or a signal
    int bits = 0;
    if (signals.fd() >= 0 && fds[0].revents != 0) {
      signals.drain();
      bits |= 2;
    }
    if (fd >= 0 && fds[inputSlot].revents != 0) bits |= 1;
    if (keyboardFd >= 0 && fds[keyboardSlot].revents != 0) bits |= 4;
    return bits;
  }

  InputState waitForInput() {
    present();
    // The screen shows: now the held-key source may take the terminal's time.
    chooseHeldKeys();
    // A terminal that hung up sends nothing more, and the wait could never end; the quit
    // key it was given has not ended the run, so the run ends here.
    if (inputGone && !input->deadline()) return InputState::Over;
    // Keystrokes read before and waiting their turn are input that has arrived.
    if (input->keystrokeReady()) return InputState::Open;
    int fd = -1;
    if (readsTerminal()) {
      if (!keystrokesBackedUp()) fd = keys().inputFd();
    } else if (!session.inputIsTerminal() && !standardInputEnded) {
      fd = session.inputFd();
    }
    block(fd, input->deadline());
    return InputState::Open;
  }

  StandardInputRead readStandardInputByte() {
    using Kind = StandardInputRead::Kind;
    for (;;) {
      if (standardInputPosition < standardInput.size()) return {Kind::Byte, standardInput[standardInputPosition++]};
      if (standardInputEnded) return {Kind::End, 0};
      // What the keyboard recorded at the last pump is acted on before any wait.
      if (machine.keyboard.hasRecords()) return {Kind::KeyboardEvent, 0};
      // About to wait for the next byte: the screen shows where the tool stands.
      present();
      const int keyboardFd = readsTerminal() && !keystrokesBackedUp() ? keys().inputFd() : -1;
      const int bits = block(session.inputFd(), input->deadline(), keyboardFd);
      // The keyboard's side first: its keys, an expired ESC, end requests as STOP.
      if (pump(PumpPoint::StepBoundary) == InputState::Over) return {Kind::End, 0};
      if (machine.keyboard.hasRecords()) return {Kind::KeyboardEvent, 0};
      if ((bits & 1) == 0) continue;
      standardInput.resize(kReadChunk);
      standardInputPosition = 0;
      const long n = readSome(session.inputFd(), standardInput);
      if (n > 0) {
        standardInput.resize(static_cast<std::size_t>(n));
      } else {
        standardInput.clear();
        if (n != -1) standardInputEnded = true;
      }
    }
  }

  void flushInputAndWaitForKey() {
    if (!session.inputIsTerminal() || inputGone) return;
    settleQueryAhead();  // its answer would end the wait as a key
    const bool wasRaw = session.rawMode();
    // The key awaited is any key: with the keyboard protocol's flags still pushed, the
    // release of the key that led here would end the wait at once.
    session.dropKeyboardProtocol();
    session.enterRawMode();
    session.discardPendingInput();
    input->releaseHeldKeys();
    input = std::make_unique<TerminalInput>(machine.keyboard);  // drops a half-read sequence
    machine.keyboard.buffer().clear();
    std::array<std::uint8_t, 256> buffer;
    while (!endRequested) {
      const int bits = block(session.inputFd(), std::nullopt);
      if (bits & 2) {
        actOnSignals();
        continue;
      }
      if ((bits & 1) == 0) continue;
      // The whole of what one key sent (an escape sequence comes in one piece).
      const long n = readSome(session.inputFd(), buffer);
      if (n == -1) continue;
      if (n <= 0) inputGone = true;
      break;
    }
    if (!wasRaw) session.leaveRawMode();
  }

  // The keyboard protocol's query, sent at keyboard start when the choice will try that
  // source first; the choice reads the answer once the first frame is out.
  void askAhead() {
    if (!heldKeySettings.probe || heldKeysChosen || !session.outputIsTerminal() || !session.rawMode()) return;
    const std::optional<HeldKeySourceKind> forced =
        heldKeySettings.forced ? sourceNamed(*heldKeySettings.forced) : std::nullopt;
    if (forced && *forced != HeldKeySourceKind::Kitty) return;
    queryAhead.ask(session.outputFd());
  }

  // Reads the answer to the query sent ahead, if it is still out, so that it never reaches
  // the shell or a wait for any key.
  void settleQueryAhead() {
    if (!queryAhead.settled() && session.rawMode()) queryAhead.answer(session.inputFd(), *input);
  }

  // Once, with raw mode on: at the first wait or sense after keyboard start, or at keyboard
  // start when input is not the terminal.
  void chooseHeldKeys() {
    if (!heldKeySettings.probe || heldKeysChosen) return;
    heldKeysChosen = true;
    HeldKeyLog log(heldKeySettings.logPath);
    if (!keys().inputIsTerminal()) {
      log.write("using inferred: standard input is not a terminal, and there is no controlling terminal to read");
      return;
    }
    TerminalHeldKeyProbes probes(heldKeySettings, keys(), *input, machine.keyboard, clock, &queryAhead);
    const std::optional<std::string_view> forced =
        heldKeySettings.forced ? std::optional<std::string_view>(*heldKeySettings.forced) : std::nullopt;
    HeldKeyChoice choice = chooseHeldKeySource(forced, probes);
    for (const std::string& line : choice.log) log.write(line);
    if (choice.source) heldKeys = std::move(choice.source);
  }

  void directConsoleOutput(std::span<const std::uint8_t> bytes) {
    if (!session.outputIsTerminal()) {
      if (!writeAll(session.outputFd(), bytes)) outputFailed = true;
      return;
    }
    std::string out;
    if (!presenter.handedOver() && ConsoleText::marksScreen(bytes)) {
      // The report follows what the screen shows now, below it; from here on it owns the
      // terminal. Before any frame it goes where the shell's cursor is.
      if (presenter.hasDrawn()) present();
      presenter.appendHandOver(out);
      emergency::forgetDisplay();
    }
    consoleText.convert(bytes, out);
    emit(out);
  }

  void restoreConsole(int row, int column) {
    if (!session.outputIsTerminal() || consoleRestored) return;
    present();
    std::string out;
    // After direct console output the cursor already stands after it.
    if (!presenter.handedOver()) presenter.appendFinish(out, row, column);
    emit(out);
    consoleText.reset();
    emergency::forgetDisplay();
    consoleRestored = true;
  }

  machine::Machine& machine;
  HostClock& clock;
  // Declared first, so the handlers still stand while the session gives the modes back.
  SignalWatch signals;
  TerminalSession session;
  // Closes the keyboard terminal's descriptor when the host opened it, after the session
  // on it has given its modes back.
  struct OwnedFd {
    int fd = -1;
    ~OwnedFd() {
      if (fd >= 0) ::close(fd);
    }
  } keyboardFdOwner;
  // The console's keyboard when standard input is not a terminal.
  std::unique_ptr<TerminalSession> keyboardTerminal;
  std::unique_ptr<TerminalInput> input;
  std::unique_ptr<HeldKeySource> heldKeys;
  HeldKeySettings heldKeySettings;
  bool heldKeysChosen = false;
  kitty::QueryAhead queryAhead;
  Presenter presenter;
  ConsoleText consoleText;
  PrinterDevice printer;

  bool consoleStarted = false;
  std::uint64_t untouchedGeneration = 0;  // the VRAM as it was when the console started
  bool consoleRestored = false;
  bool outputFailed = false;
  bool inputGone = false;     // the terminal hung up
  bool endRequested = false;  // SIGTERM, SIGHUP, SIGINT or a hang-up arrived
  std::vector<std::uint8_t> standardInput;
  std::size_t standardInputPosition = 0;
  bool standardInputEnded = false;
};

TerminalHost::TerminalHost(machine::Machine& machine)
    : impl_(std::make_unique<Impl>(machine, steadyClock(), STDIN_FILENO, STDOUT_FILENO,
                                   HeldKeySettings::fromEnvironment(), openKeyboardTerminal(), true)) {}

TerminalHost::TerminalHost(machine::Machine& machine, HostClock& clock, int inputFd, int outputFd,
                           HeldKeySettings heldKeys, int keyboardFd)
    : impl_(std::make_unique<Impl>(machine, clock, inputFd, outputFd, std::move(heldKeys), keyboardFd, false)) {}

TerminalHost::~TerminalHost() = default;

platform::ConsoleStart TerminalHost::startConsole() {
  impl_->consoleStarted = true;
  impl_->untouchedGeneration = impl_->machine.vram.generation;
  impl_->resizePresenter();
  platform::ConsoleStart start;
  // The screen is drawn from the terminal's top-left, so the tool's cursor starts there.
  start.cursorRow = 1;
  start.cursorColumn = 1;
  start.outputIsConsole = impl_->session.outputIsTerminal();
  return start;
}

bool TerminalHost::startKeyboard() {
  if (!impl_->session.inputIsTerminal()) {
    // Key strings come from standard input; the keyboard terminal's keys only play the
    // keyboard side, so they reach it as they come and what they store stays pending.
    if (impl_->keyboardTerminal) {
      impl_->keyboardTerminal->enterRawMode();
      impl_->input->keyStringsFromElsewhere();
    }
    impl_->chooseHeldKeys();
    return false;
  }
  impl_->session.enterRawMode();
  impl_->askAhead();
  return true;
}

void TerminalHost::restoreConsole(int cursorRow, int cursorColumn) { impl_->restoreConsole(cursorRow, cursorColumn); }

void TerminalHost::restoreKeyboard() {
  impl_->input->releaseHeldKeys();
  impl_->settleQueryAhead();
  impl_->keys().leaveRawMode();
}

platform::Host::InputState TerminalHost::pumpInput(PumpPoint where) { return impl_->pump(where); }

platform::Host::InputState TerminalHost::waitForInput() { return impl_->waitForInput(); }

platform::Host::StandardInputRead TerminalHost::readStandardInputByte() { return impl_->readStandardInputByte(); }

std::uint8_t TerminalHost::senseKeyGroup(int group) {
  impl_->chooseHeldKeys();
  return impl_->heldKeys->senseGroup(group);
}

void TerminalHost::present() { impl_->present(); }

void TerminalHost::writeStandardOutput(std::span<const std::uint8_t> bytes) {
  // Only redirected output comes here; should the terminal get it, it goes the safe way.
  if (impl_->session.outputIsTerminal()) {
    impl_->directConsoleOutput(bytes);
    return;
  }
  if (!writeAll(impl_->session.outputFd(), bytes)) impl_->outputFailed = true;
}

void TerminalHost::directConsoleOutput(std::span<const std::uint8_t> bytes) { impl_->directConsoleOutput(bytes); }

bool TerminalHost::writePrinter(std::span<const std::uint8_t> bytes) { return impl_->printer.write(bytes); }

void TerminalHost::flushInputAndWaitForKey() { impl_->flushInputAndWaitForKey(); }

}  // namespace tarv::host
