#pragma once
// What the step boundary does with the keyboard side's records: the echo switch, the
// pressed traps queued for their handlers, the pause; and the queued handlers, started one
// at a boundary. The traps are armed and enabled through the keyboard (key_traps.h).

#include "platform/run/event_state.h"
#include "platform/run/platform_context.h"

namespace tarv::platform::steps {

// Puts trap `number` at the end of the queue, unless it is queued already.
void queueTrap(run::EventState& events, int number);

// Takes the records all, in their order of priority: the echo switch, the pressed traps in
// ascending number, the pause.
void takeRecordedItems(run::PlatformContext& ctx);

// Starts the first queued trap's handler; there is one.
void runFirstQueuedTrap(run::PlatformContext& ctx);

}  // namespace tarv::platform::steps
