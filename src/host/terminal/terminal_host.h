#pragma once
// The PC-9801 console on a real Linux terminal: standard input is the keyboard (raw mode
// while the tool runs), standard output shows the text VRAM. The host is the wiring of a
// reader, the input side (terminal_reader.h), and a display, the output side
// (terminal_display.h), over one terminal session. Signals only set flags; they act at
// pumpInput and in waits. The destructor gives the terminal back on every path.

#include <memory>
#include <span>
#include <string>

#include "host/display/terminal_abilities.h"
#include "host/keys/held/held_key_settings.h"
#include "keymap/host_layout.h"
#include "keymap/keymap.h"
#include "machine/machine.h"
#include "os/posix/host_clock.h"
#include "platform/run/host.h"

namespace tarv::host::terminal {

class TerminalHost : public platform::run::Host {
 public:
  // Standard input (fd 0) and standard output (fd 1), on the steady clock; held keys from
  // the best source the environment offers (held_key_choice.h). When standard input is not
  // a terminal, the controlling terminal is the keyboard (openKeyboardTerminal).
  // The screens go out in the locale's encoding: UTF-8, Shift-JIS or EUC-JP, and UTF-8 for
  // any other (see endOfRunNotice).
  // Host keys become PC-9801 keys by `keymap`, on the host's layout where a held-key source
  // reads it, else on `layout`; both outlive the host.
  TerminalHost(machine::Machine& machine, const keymap::Keymap& keymap, const keymap::HostLayout& layout);
  // Any pair of descriptors, e.g. both ends of a pseudo-terminal in tests, and any clock
  // for the host's deadlines and waits; the screens' encoding is left as it is. The host
  // does not close the descriptors. Held keys come from the terminal's bytes alone unless
  // `heldKeys` asks for the choice.
  // `keyboardFd`: the terminal that is the keyboard when `inputFd` is no terminal (raw for
  // the run, read for its keys, never for key strings), or -1 for none.
  TerminalHost(machine::Machine& machine, os::posix::HostClock& clock, int inputFd, int outputFd,
               host::keys::held::HeldKeySettings heldKeys = {}, int keyboardFd = -1);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // What the output terminal can do, as its description says (terminal_description.h); all
  // until said. Before the console starts.
  void useAbilities(display::TerminalAbilities abilities);

  platform::run::ConsoleStart startConsole() override;
  bool startKeyboard() override;
  void restoreConsole(int cursorRow, int cursorColumn) override;
  void restoreKeyboard() override;

  InputState pumpInput(PumpPoint where) override;
  InputState waitForInput() override;
  StandardInputRead readStandardInputByte() override;
  std::uint8_t senseKeyGroup(int group) override;

  void present() override;
  void writeStandardOutput(std::span<const std::uint8_t> bytes) override;
  void directConsoleOutput(std::span<const std::uint8_t> bytes) override;
  bool writePrinter(std::span<const std::uint8_t> bytes) override;
  void pauseAndWaitForKey(std::chrono::milliseconds pause) override;

  // The line for standard error once the run is over and the terminal given back: when the
  // screens went to a terminal in UTF-8 because the locale's encoding was neither UTF-8 nor
  // Japanese, that the locale is not UTF-8 and how to run tarv in a UTF-8 one; else empty.
  std::string endOfRunNotice() const;
  // The host keys pressed in the run that its keymap plays no PC-9801 key for (at most a few).
  std::span<const keymap::HostKey> unplayedKeys() const;

 private:
  struct Impl;
  // First, so that the encoding is chosen before anything is shown.
  std::string unknownCodeset_;  // the locale's codeset, when the screens do not speak it
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarv::host::terminal
