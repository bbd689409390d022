#pragma once
// Key traps: armed and enabled by the tool, acted on at the step boundary
// (step_boundary.h).

#include "machine/trap_keys.h"
#include "platform/run/call_site.h"
#include "platform/run/event_state.h"
#include "platform/run/platform_context.h"

namespace tarv::platform::keyboard {

// The STOP key's trap, which the tool's quit is.
using machine::kQuitTrapNumber;

// Trap numbers 1-25, 30 and 31; any other number is fatal error 5.
void armKeyTrap(int number, run::TrapHandler handler, run::CallSite site = run::CallSite::current());
void enableKeyTrap(int number, run::CallSite site = run::CallSite::current());

// What the step boundary does with the keyboard side's records.
// Takes them all, in their order of priority: the echo switch, the pressed traps in
// ascending number, the pause.
void takeRecordedItems(run::PlatformContext& ctx);
// Starts the first queued trap's handler; there is one.
void runFirstQueuedTrap(run::PlatformContext& ctx);

}  // namespace tarv::platform::keyboard
