#include "host/keys/terminal_input.h"

#include "host/keys/hold_tracker.h"
#include "host/keys/inferred_holds.h"
#include "host/keys/reported_holds.h"

namespace tarv::host::keys {

TerminalInput::TerminalInput(machine::KeyboardSide& keyboard)
    : keystrokes_(keyboard), holds_(std::make_unique<InferredHolds>(player_.modifierKeys())) {}
TerminalInput::~TerminalInput() = default;

void TerminalInput::play() {
  for (const HostKeyEvent& event : events_) {
    if (const std::optional<PlayedKey> key = player_.play(event)) holds_->playedEvent(event, *key, keystrokes_);
  }
  events_.clear();
}

void TerminalInput::feed(std::span<const std::uint8_t> bytes, Clock::time_point now) {
  decoder_.feed(bytes, now, events_);
  play();
}

void TerminalInput::expire(Clock::time_point now) {
  decoder_.expire(now, events_);
  play();
}

std::optional<TerminalInput::Clock::time_point> TerminalInput::deadline() const { return decoder_.deadline(); }

void TerminalInput::keyStringsFromElsewhere() { keystrokes_.setPaced(false); }

void TerminalInput::expectCursorReport() { decoder_.expectCursorReport(); }

std::optional<TerminalReply> TerminalInput::takeTerminalReply() { return decoder_.replies().take(); }

void TerminalInput::releaseHeldKeys() {
  holds_->releaseAll(keystrokes_);
  keystrokes_.deliverAll();
}

void TerminalInput::useKeyboardProtocol() {
  decoder_.setKeyboardProtocol(true);
  useHoldTracker(std::make_unique<ReportedHolds>(player_.modifierKeys()));
}

void TerminalInput::useHoldTracker(std::unique_ptr<HoldTracker> tracker) {
  if (!tracker) return;
  // The new tracker knows nothing of the keys the old one holds, so they go up while the old one
  // is still there to release them.
  releaseHeldKeys();
  holds_ = std::move(tracker);
}

}  // namespace tarv::host::keys
