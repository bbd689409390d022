// First form: the argument checks; recording and acting on traps come with the keyboard
// proper.
#include "platform/key_traps.h"

#include "platform/fatal_error.h"
#include "platform/platform_context.h"

namespace tarv::platform {

namespace {
bool validTrapNumber(int n) { return (n >= 1 && n <= 25) || n == 30 || n == 31; }
}  // namespace

void armKeyTrap(int number, TrapHandler handler, CallSite site) {
  if (!validTrapNumber(number)) raiseFatalError(5, site);
  context().events.traps[static_cast<std::size_t>(number)].handler = std::move(handler);
}

void enableKeyTrap(int number, CallSite site) {
  if (!validTrapNumber(number)) raiseFatalError(5, site);
  context().machine.keyboard.trap(number).on = true;
}

void pollEvents() {}

}  // namespace tarv::platform
