#pragma once
// A host with no terminal: keystrokes come from a script, output is captured. Tests drive
// the real platform layer and the tool's screens through it and read the machine directly.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "platform/run/host.h"

namespace tarv::host::headless {

class HeadlessHost : public platform::run::Host {
 public:
  // Thrown by waitForInput when the tool waits and the script has nothing more to give:
  // the test has seen all it scripted.
  struct ScriptExhausted {};

  explicit HeadlessHost(machine::Machine& machine) : machine_(machine) {}

  // --- scripting ----------------------------------------------------------------------
  using Batch = std::vector<machine::Keystroke>;
  // Each time the tool waits for input, the next batch arrives.
  void script(Batch batch) { batches_.push_back(std::move(batch)); }
  // Delivers keystrokes now, as if they arrived before the next operation.
  void deliver(const Batch& batch);
  std::size_t scriptedBatchesLeft() const { return batches_.size(); }
  // Runs at every pumpInput (after scripted deliveries), e.g. to press STOP at the n-th.
  std::function<void(PumpPoint)> onPump;
  // Runs at every present, e.g. to type a key the moment a screen becomes visible.
  std::function<void()> onPresent;

  platform::run::ConsoleStart start{};
  bool inputIsConsole = true;
  // Read when inputIsConsole is false. When it runs out, the scripted batches arrive one by
  // one at the waits for more (keys of the console's keyboard), and the input ends when
  // none is left.
  std::vector<std::uint8_t> standardInput;
  bool printerFails = false;
  // From the first pumpInput or waitForInput on which it is set, the host can take no more
  // input (a hung-up terminal, an end request before the quit trap).
  bool inputOver = false;

  // --- what the tool did --------------------------------------------------------------
  std::string standardOutput;   // redirected output, as written
  std::string consoleOutput;    // direct console output (beeps, the fatal report)
  std::string printerOutput;
  int pumps = 0;
  int waits = 0;
  int presents = 0;
  int senses = 0;
  int keyWaits = 0;             // pauseAndWaitForKey calls, which take no time
  std::chrono::milliseconds pauseBeforeKeyWait{};  // the last one's pause
  bool consoleRestored = false;
  bool keyboardRestored = false;
  int restoredCursorRow = 0;
  int restoredCursorColumn = 0;

  // --- Host -----------------------------------------------------------------------------
  platform::run::ConsoleStart startConsole() override { return start; }
  bool startKeyboard() override { return inputIsConsole; }
  void restoreConsole(int cursorRow, int cursorColumn) override;
  void restoreKeyboard() override { keyboardRestored = true; }
  InputState pumpInput(PumpPoint where) override;
  InputState waitForInput() override;
  StandardInputRead readStandardInputByte() override;
  std::uint8_t senseKeyGroup(int group) override;
  void present() override {
    ++presents;
    if (onPresent) onPresent();
  }
  void writeStandardOutput(std::span<const std::uint8_t> bytes) override;
  void directConsoleOutput(std::span<const std::uint8_t> bytes) override;
  bool writePrinter(std::span<const std::uint8_t> bytes) override;
  void pauseAndWaitForKey(std::chrono::milliseconds pause) override;

 private:
  machine::Machine& machine_;
  std::deque<Batch> batches_;
  std::size_t inputPosition_ = 0;
};

}  // namespace tarv::host::headless
