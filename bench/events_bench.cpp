// The cost of the selection screen's idle pass: pollKey with nothing pending and pollEvents
// with nothing recorded, queued or new to present.
#include <benchmark/benchmark.h>

#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "platform/keyboard/key_traps.h"
#include "platform/keyboard/step_boundary.h"
#include "platform/keyboard/keyboard.h"
#include "platform/run/platform_context.h"

namespace {

using namespace tarv;

struct Rig {
  machine::Machine machine;
  host::HeadlessHost host{machine};
  platform::PlatformSession session{machine, host};
  Rig() {
    platform::initKeyboard();
    platform::armKeyTrap(30, [] {});
    platform::enableKeyTrap(30);
    platform::pollEvents();  // presents the first frame
  }
};

void BM_PollKeyNothingPending(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::pollKey());
  }
}
BENCHMARK(BM_PollKeyNothingPending);

void BM_PollEventsNothingRecorded(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    platform::pollEvents();
  }
}
BENCHMARK(BM_PollEventsNothingRecorded);

// One pass of a never-waiting polling loop that finds a key each time: deliver, poll the
// key, then the step boundary.
void BM_PollKeyOneSpecialKey(benchmark::State& state) {
  Rig rig;
  const machine::Keystroke down = machine::Keystroke::press(machine::key::kDown, 0xFF, 0x1F);
  for (auto _ : state) {
    rig.machine.keyboard.deliver(down);
    benchmark::DoNotOptimize(platform::pollKey());
    platform::pollEvents();
  }
}
BENCHMARK(BM_PollKeyOneSpecialKey);

}  // namespace
