#include "host/terminal/terminal_reader.h"

#include <poll.h>
#include <unistd.h>

#include <array>

#include "host/keys/keystroke_pacer.h"
#include "host/keys/kitty/keyboard_protocol.h"
#include "machine/key_codes.h"
#include "os/posix/fd_io.h"

namespace tarv::host::terminal {

namespace {
// xterm's metaSendsEscape (1036) and altSendsEscape (1039): saved, then on; restored at the end.
constexpr std::string_view kMetaSendsEscape = "\x1b[?1036;1039s\x1b[?1036;1039h";
constexpr std::string_view kMetaSettingsBack = "\x1b[?1036;1039r";
// As much as a terminal's line discipline holds.
constexpr std::size_t kReadChunk = 4096;
}  // namespace

TerminalReader::OwnedFd::~OwnedFd() {
  if (fd >= 0) ::close(fd);
}

TerminalReader::TerminalReader(machine::Machine& machine, os::posix::HostClock& clock,
                               os::posix::TerminalSession& session, os::posix::OutputAhead& ahead,
                               os::posix::SignalWatch& signals, ScreenEvents& screen,
                               host::keys::held::HeldKeySettings heldKeys, int keyboardFd, bool ownsKeyboardFd,
                               std::atomic<bool>& stepBoundaryPumpDue)
    : machine_(machine),
      clock_(clock),
      session_(session),
      ahead_(ahead),
      signals_(signals),
      stepBoundaryPumpDue_(stepBoundaryPumpDue),
      screen_(screen),
      keyboardFdOwner_{ownsKeyboardFd ? keyboardFd : -1},
      input_(std::make_unique<host::keys::TerminalInput>(machine.keyboard)),
      heldKeys_(machine, clock, std::move(heldKeys)),
      wokeAt_(clock.now()) {
  if (keyboardFd >= 0 && !session.inputIsTerminal()) {
    keyboardTerminal_ = std::make_unique<os::posix::TerminalSession>(keyboardFd, keyboardFd);
  }
  signals_.alsoRaise(stepBoundaryPumpDue_);
  heldKeys_.prepare(*input_);
}

TerminalReader::~TerminalReader() {
  signals_.stopRaising(stepBoundaryPumpDue_);
  heldKeys_.settle(session_, *input_);
}

bool TerminalReader::start() {
  if (!session_.inputIsTerminal()) {
    // Key strings come from standard input; the keyboard terminal's keys only play the
    // keyboard side, so they reach it as they come and what they store stays pending.
    if (keyboardTerminal_) {
      keyboardTerminal_->enterRawMode();
      input_->keyStringsFromElsewhere();
    }
    chooseHeldKeys();
    return false;
  }
  // xterm's Alt (its Meta) sends 8-bit characters unless told to send ESC and the key, as
  // other terminals do: told so for the run (its settings saved and given back).
  if (heldKeys_.settings().xterm) session_.useKeyModes(kMetaSendsEscape, kMetaSettingsBack);
  session_.enterRawMode();
  heldKeys_.askAhead(session_, ahead_);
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
  return input_->keystrokesWaiting() >= host::keys::KeystrokePacer::kReadLimit;
}

bool TerminalReader::quitTrapOn() const { return machine_.keyboard.trap(machine::kQuitTrapNumber).on; }

int TerminalReader::actOnSignals() {
  const os::posix::SignalWatch::Arrived arrived = signals_.take();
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
  keysReadable_ = false;  // the settling may have read it; the next wait looks again
  const bool wasRaw = keys().rawMode();
  keys().leaveRawMode();
  signals_.stopProcess();
  if (wasRaw) keys().enterRawMode();
  screen_.resumed();
}

bool TerminalReader::readArrivedKeys() {
  if (!keysReadable_ || !readsTerminal() || keystrokesBackedUp()) return true;
  keysReadable_ = false;
  std::array<std::uint8_t, kReadChunk> buffer;
  const long n = os::posix::readSome(keys().inputFd(), buffer);
  if (n == -1) return true;  // someone else read it first
  if (n <= 0) {
    ending_ = Ending::HungUp;  // the end of its input, or an error: it sends nothing more
    return false;
  }
  // More may wait behind a full read; the next wait finds it at once.
  input_->feed(std::span(buffer.data(), static_cast<std::size_t>(n)), wokeAt_);
  return true;
}

void TerminalReader::expireSequences() {
  if (input_->deadline()) input_->expire(wokeAt_);
}

// An end request is no key of the terminal's: STOP comes at once, past the keys waiting.
void TerminalReader::deliverStop() {
  machine_.keyboard.deliver(machine::Keystroke::press(machine::key::kStop));
  machine_.keyboard.deliver(machine::Keystroke::release(machine::key::kStop));
}

TerminalReader::InputState TerminalReader::takeArrivals() {
  woken_ = false;
  int endRequests = actOnSignals();
  // Before the quit trap is on, an end request ends the run plainly.
  if (endRequests > 0 && !quitTrapOn()) return InputState::Over;
  if (!readArrivedKeys()) {
    if (!quitTrapOn()) return InputState::Over;
    ++endRequests;
  }
  // Keys typed before the request stay pending: STOP acts at the next step boundary.
  for (int i = 0; i < endRequests; ++i) deliverStop();
  expireSequences();
  return InputState::Open;
}

TerminalReader::Woken TerminalReader::wait(int keysFd, int standardInputFd,
                                           std::optional<os::posix::HostClock::TimePoint> deadline) {
  std::array<pollfd, 4> fds{};
  std::size_t count = 0;
  const auto watch = [&](int fd) {
    if (fd < 0) return fds.size();
    fds[count] = pollfd{fd, POLLIN, 0};
    return count++;
  };
  const std::size_t signalSlot = watch(signals_.fd());
  const std::size_t stopSlot = watch(signals_.stopFd());
  const std::size_t keysSlot = watch(keysFd);
  const std::size_t standardInputSlot = watch(standardInputFd);
  const auto found = [&](std::size_t slot) { return slot < count && fds[slot].revents != 0; };
  Woken woken;
  if (deadline && clock_.now() >= *deadline) {
    // The deadline has passed already: it is what woke the wait.
  } else if (count == 0 && !deadline) {
    return woken;  // nothing could ever wake this wait
  } else if (clock_.waitFor(std::span(fds.data(), count), deadline) > 0) {
    if (found(signalSlot)) signals_.drain();
    if (found(stopSlot)) signals_.stopArrived();
    woken.keys = found(keysSlot);
    woken.standardInput = found(standardInputSlot);
  }
  wokeAt_ = clock_.now();
  return woken;
}

TerminalReader::InputState TerminalReader::waitForInput() {
  // The first frame is out: the signals left for now are watched before any wait, the
  // keyboard protocol's answer among them.
  signals_.watchAll();
  // The screen shows: now the held-key source may take the terminal's time.
  chooseHeldKeys();
  // A terminal that hung up sends nothing more, and the wait could never end; the quit
  // key it was given has not ended the run, so the run ends here.
  if (ending_ == Ending::HungUp && !input_->deadline()) return InputState::Over;
  woken_ = true;
  raiseStepBoundaryPump();
  // Keystrokes read before and waiting their turn are input that has arrived, and so is a
  // descriptor found readable and not read yet.
  if (input_->keystrokeReady() || (keysReadable_ && readsTerminal() && !keystrokesBackedUp())) {
    return InputState::Open;
  }
  const int keysFd = readsTerminal() && !keystrokesBackedUp() ? keys().inputFd() : -1;
  const bool awaitsStandardInput = !session_.inputIsTerminal() && !standardInput_.ended() && !standardInputReadable_;
  const Woken woken = wait(keysFd, awaitsStandardInput ? session_.inputFd() : -1, input_->deadline());
  keysReadable_ = keysReadable_ || woken.keys;
  standardInputReadable_ = standardInputReadable_ || woken.standardInput;
  return InputState::Open;
}

TerminalReader::StandardInputRead TerminalReader::readStandardInputByte() {
  using Kind = StandardInputRead::Kind;
  for (;;) {
    if (const std::optional<std::uint8_t> byte = standardInput_.next()) return {Kind::Byte, *byte};
    if (standardInput_.ended()) return {Kind::End, 0};
    // What the keyboard recorded at the last pump is acted on before the next byte.
    if (machine_.keyboard.hasRecords()) return {Kind::KeyboardEvent, 0};
    if (!standardInputReadable_) return {Kind::NotYet, 0};
    standardInputReadable_ = false;
    standardInput_.refill(session_.inputFd());
  }
}

host::keys::held::HeldKeySource& TerminalReader::heldKeySource() {
  chooseHeldKeys();
  return heldKeys_.source();
}

void TerminalReader::chooseHeldKeys() {
  // Its probes read the terminal themselves (their answers, and keys typed meanwhile): what
  // a wait found there is looked for anew, so that no read waits on a terminal emptied.
  if (heldKeys_.choose(keys(), *input_)) {
    keysReadable_ = false;
    raiseStepBoundaryPump();  // and may have given keystrokes to the input
  }
}

void TerminalReader::pauseAndWaitForKey(os::posix::HostClock::Duration pause) {
  if (!session_.inputIsTerminal() || ending_ == Ending::HungUp) return;
  // What comes during the pause stays in the terminal, to be thrown away with the rest.
  clock_.pause(pause);
  // What has come of the query's answer is read with the rest that came before the wait;
  // one that comes later is no key, and is passed over below. Waiting for it here would
  // throw away the keys pressed meanwhile, after the pause.
  heldKeys_.settleArrived(session_, *input_);
  const bool wasRaw = session_.rawMode();
  // The key awaited is any key: with the keyboard protocol's flags still pushed, the
  // release of the key that led here would end the wait at once.
  session_.dropKeyboardProtocol();
  session_.enterRawMode();
  session_.discardPendingInput();
  keysReadable_ = false;
  input_->releaseHeldKeys();
  input_ = std::make_unique<host::keys::TerminalInput>(machine_.keyboard);  // drops a half-read sequence
  heldKeys_.prepare(*input_);
  machine_.keyboard.buffer().clear();
  std::array<std::uint8_t, 256> buffer;
  while (ending_ == Ending::None) {
    const Woken woken = wait(session_.inputFd(), -1, std::nullopt);
    actOnSignals();
    if (!woken.keys || ending_ != Ending::None) continue;
    // The whole of what one key sent (an escape sequence comes in one piece).
    const long n = os::posix::readSome(session_.inputFd(), buffer);
    if (n == -1) continue;
    if (n <= 0) {
      ending_ = Ending::HungUp;
      break;
    }
    if (!host::keys::kitty::onlyTerminalReplies(std::span(buffer.data(), static_cast<std::size_t>(n)))) break;
  }
  if (!wasRaw) session_.leaveRawMode();
  raiseStepBoundaryPump();
}

}  // namespace tarv::host::terminal
