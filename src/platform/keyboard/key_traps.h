#pragma once
// Key traps: armed and enabled by the tool, acted on at the step boundary
// (platform/steps/trap_queue.h).

#include "machine/trap_keys.h"
#include "platform/run/call_site.h"
#include "platform/run/event_state.h"

namespace tarv::platform::keyboard {

// The STOP key's trap, which the tool's quit is.
using machine::kQuitTrapNumber;

// Trap numbers 1-25, 30 and 31; any other number is fatal error 5.
void armKeyTrap(int number, run::TrapHandler handler, run::CallSite site = run::CallSite::current());
void enableKeyTrap(int number, run::CallSite site = run::CallSite::current());

}  // namespace tarv::platform::keyboard
