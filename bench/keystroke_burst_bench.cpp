// The cost of a burst from the terminal (a paste of 4 KiB of text in one read): decoding it,
// and the keystrokes reaching the keyboard side while the tool takes one key string per pass
// of its polling loop, with a step boundary after each take.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "host/keys/terminal_input.h"
#include "machine/keyboard_side.h"
#include "platform/run/host.h"

namespace {

using namespace tarv;
using PumpPoint = platform::run::Host::PumpPoint;

std::vector<std::uint8_t> pastedText(std::size_t size) {
  const std::string line = "The Quick Brown Fox, 1234567890; jumps over the lazy dog!\n";
  std::vector<std::uint8_t> bytes;
  while (bytes.size() < size) bytes.push_back(static_cast<std::uint8_t>(line[bytes.size() % line.size()]));
  return bytes;
}

void BM_PastedBurstThroughThePollingLoop(benchmark::State& state) {
  const std::vector<std::uint8_t> burst = pastedText(static_cast<std::size_t>(state.range(0)));
  machine::KeyboardSide keyboard;
  host::keys::TerminalInput input(keyboard);
  const auto now = std::chrono::steady_clock::now();
  std::int64_t taken = 0;
  for (auto _ : state) {
    input.feed(burst, now);
    for (;;) {
      input.handOver(PumpPoint::PollKey);
      if (keyboard.buffer().empty()) break;
      keyboard.buffer().popFront();  // the text is one byte per key string
      ++taken;
      input.handOver(PumpPoint::StepBoundary);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
  state.counters["keys_taken_per_burst"] =
      benchmark::Counter(static_cast<double>(taken) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PastedBurstThroughThePollingLoop)->Arg(4096)->Arg(65536);

}  // namespace
