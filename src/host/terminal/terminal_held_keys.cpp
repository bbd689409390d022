#include "host/terminal/terminal_held_keys.h"

#include <optional>
#include <string>
#include <string_view>

#include "host/keys/held/held_key_choice.h"
#include "host/keys/held/held_key_log.h"
#include "host/keys/held/held_key_source_factory.h"
#include "host/keys/held/terminal_held_key_probes.h"

namespace tarv::host {

TerminalHeldKeys::TerminalHeldKeys(machine::Machine& machine, HostClock& clock, HeldKeySettings settings)
    : machine_(machine),
      clock_(clock),
      settings_(std::move(settings)),
      source_(makeHeldKeySource(machine)),
      queryAhead_(clock) {}

void TerminalHeldKeys::askAhead(const TerminalSession& session) {
  if (!settings_.probe || choice_ == Choice::Made || !session.outputIsTerminal() || !session.rawMode()) return;
  const std::optional<HeldKeySourceKind> forced = settings_.forced ? sourceNamed(*settings_.forced) : std::nullopt;
  if (forced && *forced != HeldKeySourceKind::Kitty) return;
  queryAhead_.ask(session.outputFd());
}

void TerminalHeldKeys::settle(const TerminalSession& session, TerminalInput& input) {
  if (!queryAhead_.settled() && session.rawMode()) queryAhead_.answer(session.inputFd(), input);
}

bool TerminalHeldKeys::choose(TerminalSession& keys, TerminalInput& input) {
  if (!settings_.probe || choice_ == Choice::Made) return false;
  choice_ = Choice::Made;
  HeldKeyLog log(settings_.logPath);
  if (!keys.inputIsTerminal()) {
    log.write("using inferred: standard input is not a terminal, and there is no controlling terminal to read");
    return true;
  }
  TerminalHeldKeyProbes probes(settings_, keys, input, machine_.keyboard, clock_, queryAhead_);
  const std::optional<std::string_view> forced =
      settings_.forced ? std::optional<std::string_view>(*settings_.forced) : std::nullopt;
  HeldKeyChoice choice = chooseHeldKeySource(forced, probes);
  for (const std::string& line : choice.log) log.write(line);
  if (choice.source) source_ = std::move(choice.source);
  return true;
}

}  // namespace tarv::host
