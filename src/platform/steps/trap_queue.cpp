#include "platform/steps/trap_queue.h"

#include <algorithm>

#include "machine/trap_keys.h"

namespace tarv::platform::steps {

namespace {

int dequeue(run::EventState& events) {
  const int number = events.queue[0];
  std::copy(events.queue.begin() + 1, events.queue.begin() + events.queueLength, events.queue.begin());
  --events.queueLength;
  events.traps[static_cast<std::size_t>(number)].queued = false;
  return number;
}

}  // namespace

void queueTrap(run::EventState& events, int number) {
  run::TrapState& t = events.traps[static_cast<std::size_t>(number)];
  if (t.queued) return;
  t.queued = true;
  events.queue[static_cast<std::size_t>(events.queueLength++)] = static_cast<std::uint8_t>(number);
}

void takeRecordedItems(run::PlatformContext& ctx) {
  machine::KeyboardSide& keyboard = ctx.machine.keyboard;
  run::EventState& events = ctx.events;
  if (keyboard.echoSwitchRequest) {
    keyboard.echoSwitchRequest = false;
    events.echoOn = !events.echoOn;
  }
  for (int n = 1; n <= machine::kTrapCount; ++n) {
    machine::TrapSwitch& sw = keyboard.trap(n);
    if (!sw.pressed) continue;
    sw.pressed = false;
    if (!sw.on) continue;
    run::TrapState& t = events.traps[static_cast<std::size_t>(n)];
    t.pending = true;
    if (!t.held && t.handler) queueTrap(events, n);
  }
  if (keyboard.pauseRequest) {
    keyboard.pauseRequest = false;
    keyboard.pauseOn = !keyboard.pauseOn;
  }
}

void runFirstQueuedTrap(run::PlatformContext& ctx) {
  run::EventState& events = ctx.events;
  const int number = dequeue(events);
  run::TrapState& t = events.traps[static_cast<std::size_t>(number)];
  t.pending = false;
  t.held = true;
  // A copy runs, so that a handler that arms its own trap anew does not destroy itself
  // mid-call. A handler that never returns (it ends the program) leaves the trap held.
  const run::TrapHandler handler = t.handler;
  handler();
  t.held = false;
  if (t.pending && t.handler) queueTrap(events, number);
}

}  // namespace tarv::platform::steps
