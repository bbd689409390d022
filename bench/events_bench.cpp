// The cost of the selection screen's idle pass: pollKey with nothing pending and pollEvents
// with nothing recorded, queued or new to present; and of a step boundary with nothing to do
// at all.
#include <benchmark/benchmark.h>

#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "platform/keyboard/key_traps.h"
#include "platform/keyboard/keyboard.h"
#include "platform/run/platform_context.h"
#include "platform/steps/step_boundary.h"

namespace {

using namespace tarv;

// A host whose pumps, like the terminal host's between two keys of a paste, find nothing to
// hand over at a step boundary: it says so, and the boundaries stop asking it.
class QuietHost : public host::headless::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  InputState pumpInput(PumpPoint where) override {
    stepBoundaryPumpFlag().store(false);
    return HeadlessHost::pumpInput(where);
  }
};

template <typename HostType>
struct RigOn {
  machine::Machine machine;
  HostType host{machine};
  platform::run::PlatformSession session{machine, host};
  RigOn() {
    platform::keyboard::initKeyboard();
    platform::keyboard::armKeyTrap(30, [] {});
    platform::keyboard::enableKeyTrap(30);
    platform::steps::pollEvents();  // presents the first frame
  }
};
using Rig = RigOn<host::headless::HeadlessHost>;

void BM_PollKeyNothingPending(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::keyboard::pollKey());
  }
}
BENCHMARK(BM_PollKeyNothingPending);

void BM_PollEventsNothingRecorded(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    platform::steps::pollEvents();
  }
}
BENCHMARK(BM_PollEventsNothingRecorded);

// The same boundary when the host says its pump would bring nothing: the flags alone.
void BM_PollEventsNothingToDo(benchmark::State& state) {
  RigOn<QuietHost> rig;
  platform::steps::pumpInput(platform::run::Host::PumpPoint::PollKey);
  for (auto _ : state) {
    platform::steps::pollEvents();
  }
}
BENCHMARK(BM_PollEventsNothingToDo);

// One pass of a never-waiting polling loop that finds a key each time: deliver, poll the
// key, then the step boundary.
void BM_PollKeyOneSpecialKey(benchmark::State& state) {
  Rig rig;
  const machine::Keystroke down = machine::Keystroke::press(machine::key::kDown, 0xFF, 0x1F);
  for (auto _ : state) {
    rig.machine.keyboard.deliver(down);
    benchmark::DoNotOptimize(platform::keyboard::pollKey());
    platform::steps::pollEvents();
  }
}
BENCHMARK(BM_PollKeyOneSpecialKey);

}  // namespace
