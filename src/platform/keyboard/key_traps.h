#pragma once
// Key traps and the step-boundary event poll.

#include "platform/run/call_site.h"
#include "platform/run/event_state.h"

namespace tarv::platform {

// Trap numbers 1-25, 30 and 31; any other number is fatal error 5.
void armKeyTrap(int number, TrapHandler handler, CallSite site = CallSite::current());
void enableKeyTrap(int number, CallSite site = CallSite::current());

// Acts on what the keyboard side recorded since the last call: the echo switch, pressed
// traps, the pause (standing still while it lasts), then at most one queued handler.
void pollEvents();

}  // namespace tarv::platform
