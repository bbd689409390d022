#include "platform/keyboard/key_traps.h"

#include <utility>

#include "errors/error_numbers.h"
#include "machine/trap_keys.h"
#include "platform/run/fatal_error.h"
#include "platform/run/platform_context.h"
#include "platform/steps/trap_queue.h"

namespace tarv::platform::keyboard {

void armKeyTrap(int number, run::TrapHandler handler, run::CallSite site) {
  if (!machine::trapExists(number)) run::raiseFatalError(errors::kArgumentOutOfRange, site);
  run::PlatformContext& ctx = run::context();
  run::TrapState& t = ctx.events.traps[static_cast<std::size_t>(number)];
  t.handler = std::move(handler);
  if (ctx.machine.keyboard.trap(number).on && t.pending && !t.held && t.handler) steps::queueTrap(ctx.events, number);
}

void enableKeyTrap(int number, run::CallSite site) {
  if (!machine::trapExists(number)) run::raiseFatalError(errors::kArgumentOutOfRange, site);
  run::context().machine.keyboard.trap(number).on = true;
}

}  // namespace tarv::platform::keyboard
