#pragma once
// Where the terminal host's senseKeyGroup answers come from: the keys the terminal's bytes
// prove, until the choice of source (held_key_choice.h), made once with raw mode on, finds
// better. The keyboard protocol's query is asked at keyboard start when the choice will try
// that source first, goes out with the first frame, and its answer is read when first
// needed, so the first frame does not wait for the terminal; it is read in any case before
// the terminal is given back or a key is awaited, so it never reaches the shell or ends a
// wait for any key.

#include <cstdint>
#include <memory>

#include "host/keys/held/held_key_settings.h"
#include "host/keys/held/held_key_source.h"
#include "host/keys/kitty/keyboard_protocol.h"
#include "host/keys/terminal_input.h"
#include "machine/machine.h"
#include "os/posix/host_clock.h"
#include "os/posix/terminal_session.h"

namespace tarv::host::terminal {

class TerminalHeldKeys {
 public:
  TerminalHeldKeys(machine::Machine& machine, os::posix::HostClock& clock, host::keys::held::HeldKeySettings settings);

  // At keyboard start, on the session of standard input and output: the query waits in
  // `ahead` to go out with the first frame.
  void askAhead(const os::posix::TerminalSession& session, os::posix::OutputAhead& ahead);
  // Reads the answer to the query sent ahead, if it is still out, from `session`.
  void settle(const os::posix::TerminalSession& session, host::keys::TerminalInput& input);
  // The same without waiting: what has come of the answer by now.
  void settleArrived(const os::posix::TerminalSession& session, host::keys::TerminalInput& input);
  // The choice, the first time it is asked for: `keys` is the terminal the keys come from,
  // `input` what its bytes go to. The log (TARV_LOG) says what was taken and why. True when
  // it was made now, which may have read the terminal.
  bool choose(os::posix::TerminalSession& keys, host::keys::TerminalInput& input);
  // Where senseKeyGroup's answers come from now.
  host::keys::held::HeldKeySource& source() { return *source_; }
  // Gives `input` the run's keymap, on the layout the source reads from the host or else the
  // one taken for it, with the matrix the source reads. Done again by the choice.
  void prepare(host::keys::TerminalInput& input);
  const host::keys::held::HeldKeySettings& settings() const { return settings_; }
  // The host keys pressed in the run that its keymap plays no PC-9801 key for.
  const host::keys::UnplayedKeys& unplayed() const { return unplayed_; }

 private:
  enum class Choice : std::uint8_t { Pending, Made };

  machine::Machine& machine_;
  os::posix::HostClock& clock_;
  host::keys::held::HeldKeySettings settings_;
  std::unique_ptr<host::keys::held::HeldKeySource> source_;
  host::keys::kitty::QueryAhead queryAhead_;
  Choice choice_ = Choice::Pending;
  host::keys::UnplayedKeys unplayed_;
};

}  // namespace tarv::host::terminal
