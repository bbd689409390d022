#pragma once
// The step boundary: where the host's input reaches the machine, where the tool waits when
// it has nothing to do, the one place that decides when a frame is shown, and pollEvents,
// which acts on what the keyboard side recorded.

#include "platform/run/host.h"
#include "platform/run/platform_context.h"

namespace tarv::platform::steps {

// The host can take no more input (Host::InputState::Over): the run ends, as endProgram
// ends it (endRun).
[[noreturn]] void endAsInputIsOver();

// The host hands what has arrived to the machine's keyboard side: at every pollKey, and at
// a step boundary when the host says a pump there may hand anything over.
inline void pumpInput(run::Host::PumpPoint where) {
  if (run::context().host.pumpInput(where) == run::Host::InputState::Over) [[unlikely]] endAsInputIsOver();
}

// The tool has nothing to do until input comes. The screen is shown first when a row of it
// changed since the last frame; then the host blocks until input may have come, and what
// came is pumped.
void waitForInput();

// pollEvents' work once anything asks for it (stepBoundaryHasWork).
void takeStepBoundary(run::PlatformContext& ctx);

// Whether a step boundary has anything to do: the host's input to pump, a loop that waits,
// the keyboard side's records, a queued trap. The tool passes many boundaries for each key
// it takes, and at most of them none of these holds: the flags are read together and tested
// once.
inline bool stepBoundaryHasWork(const run::PlatformContext& ctx) {
  return ctx.host.stepBoundaryPumpDue() | ctx.keyboard.idle | ctx.machine.keyboard.hasRecords() |
         (ctx.events.queueLength > 0);
}

// Acts on what the keyboard side recorded since the last call: the echo switch, pressed
// traps, the pause (standing still while it lasts), then at most one queued handler. The
// boundary of a loop that found nothing to do waits for input first.
inline void pollEvents() {
  run::PlatformContext& ctx = run::context();
  if (stepBoundaryHasWork(ctx)) takeStepBoundary(ctx);
}

}  // namespace tarv::platform::steps
