#pragma once
// How the terminal host tries each held-key source (held_key_choice.h): the kitty keyboard
// protocol by asking the terminal, or by reading its answer to the query sent at keyboard
// start (and, when it answers, pushing the protocol's flags and reading its reports from
// then on), X11 and evdev by opening what they read.

#include "host/keys/held/held_key_choice.h"
#include "host/keys/held/held_key_settings.h"
#include "host/keys/kitty/keyboard_protocol.h"
#include "host/keys/terminal_input.h"
#include "machine/keyboard_side.h"
#include "os/posix/terminal_session.h"

namespace tarv::host::keys::held {

class TerminalHeldKeyProbes : public HeldKeyProbes {
 public:
  // `ahead`: the query keyboard start may have asked. `clock` times the queries.
  TerminalHeldKeyProbes(const HeldKeySettings& settings, os::posix::TerminalSession& session, TerminalInput& input,
                        const machine::KeyboardSide& keyboard, os::posix::HostClock& clock, kitty::QueryAhead& ahead)
      : settings_(settings), session_(session), input_(input), keyboard_(keyboard), clock_(clock), ahead_(ahead) {}

  HeldKeyOffer probe(HeldKeySourceKind kind) override;

 private:
  HeldKeyOffer kitty();
  bool forced(HeldKeySourceKind kind) const;

  const HeldKeySettings& settings_;
  os::posix::TerminalSession& session_;
  TerminalInput& input_;
  const machine::KeyboardSide& keyboard_;
  os::posix::HostClock& clock_;
  kitty::QueryAhead& ahead_;
};

}  // namespace tarv::host::keys::held
