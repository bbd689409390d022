#include "host/terminal/terminal_reader.h"

#include <poll.h>
#include <unistd.h>

#include <array>

#include "host/keys/keystroke_pacer.h"
#include "host/posix/fd_io.h"
#include "machine/key_codes.h"

namespace tarv::host {

namespace {
constexpr std::size_t kReadChunk = 4096;
// A burst of pasted text is taken in slices, so one pump never holds the tool for long.
constexpr int kMaxReadsPerPump = 16;
}  // namespace

TerminalReader::OwnedFd::~OwnedFd() {
  if (fd >= 0) ::close(fd);
}

TerminalReader::TerminalReader(machine::Machine& machine, HostClock& clock, TerminalSession& session,
                               SignalWatch& signals, ScreenEvents& screen, HeldKeySettings heldKeys, int keyboardFd,
                               bool ownsKeyboardFd)
    : machine_(machine),
      clock_(clock),
      session_(session),
      signals_(signals),
      screen_(screen),
      keyboardFdOwner_{ownsKeyboardFd ? keyboardFd : -1},
      input_(std::make_unique<TerminalInput>(machine.keyboard)),
      heldKeys_(machine, clock, std::move(heldKeys)) {
  if (keyboardFd >= 0 && !session.inputIsTerminal()) {
    keyboardTerminal_ = std::make_unique<TerminalSession>(keyboardFd, keyboardFd);
  }
}

TerminalReader::~TerminalReader() { heldKeys_.settle(session_, *input_); }

bool TerminalReader::start() {
  if (!session_.inputIsTerminal()) {
    // Key strings come from standard input; the keyboard terminal's keys only play the
    // keyboard side, so they reach it as they come and what they store stays pending.
    if (keyboardTerminal_) {
      keyboardTerminal_->enterRawMode();
      input_->keyStringsFromElsewhere();
    }
    heldKeys_.choose(keys(), *input_);
    return false;
  }
  session_.enterRawMode();
  heldKeys_.askAhead(session_);
  return true;
}

void TerminalReader::giveBack() {
  input_->releaseHeldKeys();
  heldKeys_.settle(session_, *input_);
  keys().leaveRawMode();
}

// So many keystrokes wait for the tool to read them that more bytes stay in the terminal's
// buffer for now.
bool TerminalReader::keystrokesBackedUp() const {
  return input_->keystrokesWaiting() >= KeystrokePacer::kReadLimit;
}

bool TerminalReader::quitTrapOn() const { return machine_.keyboard.trap(machine::kQuitTrapNumber).on; }

int TerminalReader::actOnSignals() {
  const SignalWatch::Arrived arrived = signals_.take();
  if (arrived.stopRequested) suspend();
  if (arrived.continued) {
    // Stopped and continued from outside: the shell may have changed the terminal.
    keys().resumeRawMode();
    screen_.resumed();
  }
  if (arrived.resized) screen_.resized();
  if (arrived.endRequests > 0 && ending_ == Ending::None) ending_ = Ending::Requested;
  return arrived.endRequests;
}

void TerminalReader::suspend() {
  screen_.stopping();
  input_->releaseHeldKeys();  // no key stays held across a stop
  heldKeys_.settle(session_, *input_);
  const bool wasRaw = keys().rawMode();
  keys().leaveRawMode();
  signals_.stopProcess();
  if (wasRaw) keys().enterRawMode();
  screen_.resumed();
}

bool TerminalReader::readTerminal() {
  if (!readsTerminal()) return true;
  std::array<std::uint8_t, kReadChunk> buffer;
  for (int i = 0; i < kMaxReadsPerPump && !keystrokesBackedUp(); ++i) {
    pollfd p{keys().inputFd(), POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return true;
    if ((p.revents & POLLIN) == 0) {
      ending_ = Ending::HungUp;  // POLLHUP, POLLERR or POLLNVAL with nothing left to read
      return false;
    }
    const long n = readSome(keys().inputFd(), buffer);
    if (n == -1) return true;
    if (n <= 0) {
      ending_ = Ending::HungUp;
      return false;
    }
    input_->feed(std::span(buffer.data(), static_cast<std::size_t>(n)), clock_.now());
  }
  return true;
}

// An end request is no key of the terminal's: STOP comes at once, past the keys waiting.
void TerminalReader::deliverStop() {
  machine_.keyboard.deliver(machine::Keystroke::press(machine::key::kStop));
  machine_.keyboard.deliver(machine::Keystroke::release(machine::key::kStop));
}

TerminalReader::InputState TerminalReader::pump(PumpPoint where) {
  int endRequests = actOnSignals();
  // Before the quit trap is on, an end request ends the run plainly.
  if (endRequests > 0 && !quitTrapOn()) return InputState::Over;
  if (!readTerminal()) {
    if (!quitTrapOn()) return InputState::Over;
    ++endRequests;
  }
  // Keys typed before the request stay pending: STOP acts at the next step boundary.
  for (int i = 0; i < endRequests; ++i) deliverStop();
  input_->expire(clock_.now());
  input_->pump(where);
  return InputState::Open;
}

TerminalReader::Woken TerminalReader::wait(int fd, std::optional<HostClock::TimePoint> deadline, int keyboardFd) {
  std::array<pollfd, 3> fds{};
  std::size_t count = 0;
  const bool watchesSignals = signals_.fd() >= 0;
  if (watchesSignals) fds[count++] = pollfd{signals_.fd(), POLLIN, 0};
  const std::size_t inputSlot = count;
  if (fd >= 0) fds[count++] = pollfd{fd, POLLIN, 0};
  if (keyboardFd >= 0) fds[count++] = pollfd{keyboardFd, POLLIN, 0};
  if (deadline && clock_.now() >= *deadline) return {};
  if (count == 0 && !deadline) return {};  // nothing could ever wake this wait
  if (clock_.waitFor(std::span(fds.data(), count), deadline) == 0) return {};  // the deadline, or a signal
  Woken woken;
  if (watchesSignals && fds[0].revents != 0) {
    signals_.drain();
    woken.signal = true;
  }
  woken.input = fd >= 0 && fds[inputSlot].revents != 0;
  return woken;
}

TerminalReader::InputState TerminalReader::waitForInput() {
  screen_.beforeWait();
  // The screen shows: now the held-key source may take the terminal's time.
  heldKeys_.choose(keys(), *input_);
  // A terminal that hung up sends nothing more, and the wait could never end; the quit
  // key it was given has not ended the run, so the run ends here.
  if (ending_ == Ending::HungUp && !input_->deadline()) return InputState::Over;
  // Keystrokes read before and waiting their turn are input that has arrived.
  if (input_->keystrokeReady()) return InputState::Open;
  int fd = -1;
  if (readsTerminal()) {
    if (!keystrokesBackedUp()) fd = keys().inputFd();
  } else if (!session_.inputIsTerminal() && !standardInput_.ended()) {
    fd = session_.inputFd();
  }
  wait(fd, input_->deadline());
  return InputState::Open;
}

TerminalReader::StandardInputRead TerminalReader::readStandardInputByte() {
  using Kind = StandardInputRead::Kind;
  for (;;) {
    if (const std::optional<std::uint8_t> byte = standardInput_.next()) return {Kind::Byte, *byte};
    if (standardInput_.ended()) return {Kind::End, 0};
    // What the keyboard recorded at the last pump is acted on before any wait.
    if (machine_.keyboard.hasRecords()) return {Kind::KeyboardEvent, 0};
    // About to wait for the next byte: the screen shows where the tool stands.
    screen_.beforeWait();
    const int keyboardFd = readsTerminal() && !keystrokesBackedUp() ? keys().inputFd() : -1;
    const Woken woken = wait(session_.inputFd(), input_->deadline(), keyboardFd);
    // The keyboard's side first: its keys, an expired ESC, end requests as STOP.
    if (pump(PumpPoint::StepBoundary) == InputState::Over) return {Kind::End, 0};
    if (machine_.keyboard.hasRecords()) return {Kind::KeyboardEvent, 0};
    if (woken.input) standardInput_.refill(session_.inputFd());
  }
}

std::uint8_t TerminalReader::senseKeyGroup(int group) {
  heldKeys_.choose(keys(), *input_);
  return heldKeys_.sense(group);
}

void TerminalReader::pauseAndWaitForKey(HostClock::Duration pause) {
  if (!session_.inputIsTerminal() || ending_ == Ending::HungUp) return;
  // What comes during the pause stays in the terminal, to be thrown away with the rest.
  clock_.pause(pause);
  heldKeys_.settle(session_, *input_);  // its answer would end the wait as a key
  const bool wasRaw = session_.rawMode();
  // The key awaited is any key: with the keyboard protocol's flags still pushed, the
  // release of the key that led here would end the wait at once.
  session_.dropKeyboardProtocol();
  session_.enterRawMode();
  session_.discardPendingInput();
  input_->releaseHeldKeys();
  input_ = std::make_unique<TerminalInput>(machine_.keyboard);  // drops a half-read sequence
  machine_.keyboard.buffer().clear();
  std::array<std::uint8_t, 256> buffer;
  while (ending_ == Ending::None) {
    const Woken woken = wait(session_.inputFd(), std::nullopt);
    if (woken.signal) {
      actOnSignals();
      continue;
    }
    if (!woken.input) continue;
    // The whole of what one key sent (an escape sequence comes in one piece).
    const long n = readSome(session_.inputFd(), buffer);
    if (n == -1) continue;
    if (n <= 0) ending_ = Ending::HungUp;
    break;
  }
  if (!wasRaw) session_.leaveRawMode();
}

}  // namespace tarv::host
