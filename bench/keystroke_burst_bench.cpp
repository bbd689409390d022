// The cost of a burst from the terminal (a paste of 4 KiB of text in one read): decoding it,
// and the keystrokes reaching the keyboard side while the tool takes one key string per pass
// of its polling loop, with a step boundary after each take. Then keys that are no plain
// ASCII (cursor keys, Alt and Ctrl with a letter, F keys), each played through the run's
// keymap: the tool's own (pc98) and an emulator's (np2kai).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "host/keys/terminal_input.h"
#include "keymap/emulator_keymaps.h"
#include "keymap/host_layout.h"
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

// Up, Down, Alt+x, Ctrl+a (as its control byte), F1 and Right, again and again: 2 KiB of
// them in one read.
std::vector<std::uint8_t> otherKeys() {
  const std::string keys = "\x1b[A\x1b[B\x1bx\x01\x1bOP\x1b[C";
  std::vector<std::uint8_t> bytes;
  while (bytes.size() + keys.size() <= 2048) bytes.insert(bytes.end(), keys.begin(), keys.end());
  return bytes;
}

void BM_OtherKeysThroughTheKeymap(benchmark::State& state) {
  const std::vector<std::uint8_t> burst = otherKeys();
  const std::unique_ptr<keymap::Keymap> np2kai = keymap::makeNp2kaiKeymap(keymap::Np2kaiSettings{});
  machine::KeyboardSide keyboard;
  host::keys::TerminalInput input(keyboard);
  host::keys::UnplayedKeys unplayed;
  input.player().use(state.range(0) == 0 ? keymap::pc98Keymap() : *np2kai, keymap::usLayout(), unplayed);
  const auto now = std::chrono::steady_clock::now();
  std::int64_t taken = 0;
  for (auto _ : state) {
    input.feed(burst, now);
    for (;;) {
      input.handOver(PumpPoint::PollKey);
      if (keyboard.buffer().empty()) break;
      while (!keyboard.buffer().empty()) keyboard.buffer().popFront();
      ++taken;
      input.handOver(PumpPoint::StepBoundary);
    }
  }
  state.SetLabel(state.range(0) == 0 ? "pc98" : "np2kai");
  state.counters["keys_per_burst"] =
      benchmark::Counter(static_cast<double>(taken) / static_cast<double>(state.iterations()));
  state.counters["per_key"] = benchmark::Counter(static_cast<double>(taken), benchmark::Counter::kIsRate |
                                                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_OtherKeysThroughTheKeymap)->Arg(0)->Arg(1);

}  // namespace
