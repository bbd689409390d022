#include "host/terminal/terminal_held_keys.h"

#include <optional>
#include <string>
#include <string_view>

#include "host/keys/held/held_key_choice.h"
#include "host/keys/held/held_key_log.h"
#include "host/keys/held/matrix_held_key_source.h"
#include "host/keys/held/terminal_held_key_probes.h"

namespace tarv::host::terminal {

TerminalHeldKeys::TerminalHeldKeys(machine::Machine& machine, os::posix::HostClock& clock,
                                   host::keys::held::HeldKeySettings settings)
    : machine_(machine),
      clock_(clock),
      settings_(std::move(settings)),
      // Until the choice at keyboard start finds better, the keys the terminal's bytes prove.
      source_(std::make_unique<host::keys::held::MatrixHeldKeySource>(machine.keyboard)),
      queryAhead_(clock) {}

void TerminalHeldKeys::askAhead(const os::posix::TerminalSession& session, os::posix::OutputAhead& ahead) {
  if (!settings_.probe || choice_ == Choice::Made || !session.outputIsTerminal() || !session.rawMode()) return;
  const std::optional<host::keys::held::HeldKeySourceKind> forced =
      settings_.forced ? host::keys::held::sourceNamed(*settings_.forced) : std::nullopt;
  // Forcing another source makes the query pointless. When sourceNamed finds no match, `forced` is
  // empty and the query still goes out.
  if (forced && *forced != host::keys::held::HeldKeySourceKind::Kitty) return;
  queryAhead_.ask(ahead);
}

void TerminalHeldKeys::settle(const os::posix::TerminalSession& session, host::keys::TerminalInput& input) {
  if (!queryAhead_.settled() && session.rawMode()) queryAhead_.answer(session.inputFd(), input);
}

void TerminalHeldKeys::settleArrived(const os::posix::TerminalSession& session, host::keys::TerminalInput& input) {
  if (!queryAhead_.settled() && session.rawMode()) queryAhead_.answerArrived(session.inputFd(), input);
}

bool TerminalHeldKeys::choose(os::posix::TerminalSession& keys, host::keys::TerminalInput& input) {
  if (!settings_.probe || choice_ == Choice::Made) return false;
  choice_ = Choice::Made;
  host::keys::held::HeldKeyLog log(settings_.logPath);
  if (!keys.inputIsTerminal()) {
    log.write("using inferred: standard input is not a terminal, and there is no controlling terminal to read");
    return true;
  }
  host::keys::held::TerminalHeldKeyProbes probes(settings_, keys, input, machine_.keyboard, clock_, queryAhead_);
  const std::optional<std::string_view> forced =
      settings_.forced ? std::optional<std::string_view>(*settings_.forced) : std::nullopt;
  host::keys::held::HeldKeyChoice choice = host::keys::held::chooseHeldKeySource(forced, probes);
  for (const std::string& line : choice.log) log.write(line);
  if (choice.source) source_ = std::move(choice.source);
  prepare(input);
  return true;
}

void TerminalHeldKeys::prepare(host::keys::TerminalInput& input) {
  const keymap::HostLayout* layout = source_->layout();
  input.player().use(*settings_.keymap, layout ? *layout : *settings_.layout, unplayed_);
  input.player().setMatrix(source_->matrix());
}

}  // namespace tarv::host::terminal
