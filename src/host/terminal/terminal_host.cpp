#include "host/terminal/terminal_host.h"

#include <unistd.h>

#include "encoding/terminal_encoding.h"
#include "host/display/glyph_encoding.h"
#include "host/printer/printer_device.h"
#include "host/terminal/terminal_display.h"
#include "host/terminal/terminal_reader.h"
#include "os/posix/locale_codeset.h"
#include "os/posix/output_ahead.h"
#include "os/posix/signal_watch.h"
#include "os/posix/terminal_session.h"

namespace tarv::host::terminal {

struct TerminalHost::Impl {
  Impl(machine::Machine& machine, os::posix::HostClock& clock, int inputFd, int outputFd,
       host::keys::held::HeldKeySettings heldKeys, int keyboardFd, bool ownsKeyboardFd,
       std::atomic<bool>& stepBoundaryPumpDue)
      : session(inputFd, outputFd),
        ahead(outputFd, clock),
        display(machine.vram, session, ahead),
        reader(machine, clock, session, ahead, signals, display, std::move(heldKeys), keyboardFd, ownsKeyboardFd,
               stepBoundaryPumpDue) {}

  // Declared first, so the handlers still stand while the sessions give the modes back.
  os::posix::SignalWatch signals;
  // The display and the reader hold references to the members above them. Destruction runs in
  // reverse, so the reader can still settle its held keys on a live session.
  os::posix::TerminalSession session;  // standard input and output
  os::posix::OutputAhead ahead;  // what goes out on standard output in front of the next frame
  TerminalDisplay display;
  TerminalReader reader;
  host::printer::PrinterDevice printer;
};

namespace {

// The one place the host learns the locale: the glyphs go out in its encoding from here on.
// Returns the codeset when the screens do not speak it, empty otherwise.
std::string chooseGlyphEncoding() {
  const std::string codeset = os::posix::localeCodeset();
  const encoding::TerminalCodeset chosen = encoding::terminalCodesetOf(codeset);
  // Set even for a codeset not understood: with ISO-8859-1 the glyphs go out in UTF-8 and the name
  // is returned for the notice.
  host::display::writeGlyphsIn(chosen);
  return chosen.understood ? std::string() : codeset;
}

}  // namespace

TerminalHost::TerminalHost(machine::Machine& machine, const keymap::Keymap& keymap, const keymap::HostLayout& layout)
    : unknownCodeset_(chooseGlyphEncoding()),
      impl_(std::make_unique<Impl>(machine, os::posix::steadyClock(), STDIN_FILENO, STDOUT_FILENO,
                                   host::keys::held::HeldKeySettings::fromEnvironment(keymap, layout),
                                   os::posix::openKeyboardTerminal(), true, stepBoundaryPumpFlag())) {}

// No codeset is looked up, so endOfRunNotice() stays empty for a host made this way.
TerminalHost::TerminalHost(machine::Machine& machine, os::posix::HostClock& clock, int inputFd, int outputFd,
                           host::keys::held::HeldKeySettings heldKeys, int keyboardFd)
    : impl_(std::make_unique<Impl>(machine, clock, inputFd, outputFd, std::move(heldKeys), keyboardFd, false,
                                   stepBoundaryPumpFlag())) {}

// Defaulted here because unique_ptr needs the complete Impl to delete it.
TerminalHost::~TerminalHost() = default;

void TerminalHost::useAbilities(display::TerminalAbilities abilities) { impl_->display.useAbilities(abilities); }

platform::run::ConsoleStart TerminalHost::startConsole() {
  impl_->display.start();
  platform::run::ConsoleStart start;
  // The screen is drawn from the terminal's top-left, so the tool's cursor starts there.
  start.cursorRow = 1;
  start.cursorColumn = 1;
  start.outputIsConsole = impl_->session.outputIsTerminal();
  return start;
}

// False when standard input is no terminal, even if a keyboard terminal went into raw mode.
bool TerminalHost::startKeyboard() { return impl_->reader.start(); }

void TerminalHost::restoreConsole(int cursorRow, int cursorColumn) { impl_->display.giveBack(cursorRow, cursorColumn); }

void TerminalHost::restoreKeyboard() { impl_->reader.giveBack(); }

platform::run::Host::InputState TerminalHost::pumpInput(PumpPoint where) { return impl_->reader.pump(where); }

// Reads no keys itself, and Open does not promise one: a signal or a sequence's deadline also ends
// the wait.
platform::run::Host::InputState TerminalHost::waitForInput() { return impl_->reader.waitForInput(); }

// NotYet lasts until waitForInput() finds the descriptor readable, so a caller must wait between
// tries.
platform::run::Host::StandardInputRead TerminalHost::readStandardInputByte() {
  return impl_->reader.readStandardInputByte();
}

std::uint8_t TerminalHost::senseKeyGroup(int group) { return impl_->reader.heldKeySource().senseGroup(group); }

void TerminalHost::present() { impl_->display.present(); }

void TerminalHost::writeStandardOutput(std::span<const std::uint8_t> bytes) {
  impl_->display.writeStandardOutput(bytes);
}

void TerminalHost::directConsoleOutput(std::span<const std::uint8_t> bytes) {
  impl_->display.directConsoleOutput(bytes);
}

bool TerminalHost::writePrinter(std::span<const std::uint8_t> bytes) { return impl_->printer.write(bytes); }

// Returns at once, without the pause, when standard input is no terminal or has hung up.
void TerminalHost::pauseAndWaitForKey(std::chrono::milliseconds pause) { impl_->reader.pauseAndWaitForKey(pause); }

std::string TerminalHost::endOfRunNotice() const {
  if (unknownCodeset_.empty() || !impl_->session.outputIsTerminal()) return {};
  return "tarv: the locale's character encoding is " + unknownCodeset_ +
         ", not UTF-8: the screens were written in UTF-8; if they looked wrong, run tarv with " +
         os::posix::characterLocaleVariable() + "=C.UTF-8";
}

std::span<const keymap::HostKey> TerminalHost::unplayedKeys() const { return impl_->reader.unplayedKeys().keys(); }

}  // namespace tarv::host::terminal
