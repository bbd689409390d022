#include "host/headless/headless_host.h"

namespace tarv::host::headless {

void HeadlessHost::deliver(const Batch& batch) {
  for (const machine::Keystroke& k : batch) machine_.keyboard.deliver(k);
}

void HeadlessHost::restoreConsole(int cursorRow, int cursorColumn) {
  consoleRestored = true;
  restoredCursorRow = cursorRow;
  restoredCursorColumn = cursorColumn;
}

platform::run::Host::InputState HeadlessHost::pumpInput(PumpPoint where) {
  ++pumps;
  if (onPump) onPump(where);
  return inputOver ? InputState::Over : InputState::Open;
}

platform::run::Host::InputState HeadlessHost::waitForInput() {
  ++waits;
  if (inputOver) return InputState::Over;
  if (batches_.empty()) throw ScriptExhausted{};
  Batch next = std::move(batches_.front());
  batches_.pop_front();
  deliver(next);
  return InputState::Open;
}

platform::run::Host::StandardInputRead HeadlessHost::readStandardInputByte() {
  using Kind = StandardInputRead::Kind;
  if (inputPosition_ < standardInput.size()) return {Kind::Byte, standardInput[inputPosition_++]};
  if (machine_.keyboard.hasRecords()) return {Kind::KeyboardEvent, 0};
  // The next batch arrives at the wait that follows.
  if (!batches_.empty()) return {Kind::NotYet, 0};
  return {Kind::End, 0};
}

std::uint8_t HeadlessHost::senseKeyGroup(int group) {
  ++senses;
  return machine_.keyboard.matrix().group(group);
}

void HeadlessHost::writeStandardOutput(std::span<const std::uint8_t> bytes) {
  standardOutput.append(bytes.begin(), bytes.end());
}

void HeadlessHost::directConsoleOutput(std::span<const std::uint8_t> bytes) {
  consoleOutput.append(bytes.begin(), bytes.end());
}

bool HeadlessHost::writePrinter(std::span<const std::uint8_t> bytes) {
  if (printerFails) return false;
  printerOutput.append(bytes.begin(), bytes.end());
  return true;
}

void HeadlessHost::pauseAndWaitForKey(std::chrono::milliseconds pause) {
  ++keyWaits;
  pauseBeforeKeyWait = pause;
  machine_.keyboard.buffer().clear();
  if (!batches_.empty()) batches_.pop_front();
}

}  // namespace tarv::host::headless
