#include "host/keys/terminal_input.h"

#include <vector>

#include "host/keys/hold_tracker.h"
#include "host/keys/host_key_map.h"
#include "host/keys/inferred_holds.h"
#include "host/keys/reported_holds.h"
#include "host/keys/terminal_decoder.h"

namespace tarv::host::keys {

struct TerminalInput::Impl {
  explicit Impl(KeystrokePacer& k) : keystrokes(k), holds(std::make_unique<InferredHolds>()) {}

  void play() {
    for (const HostKeyEvent& event : events) {
      if (const std::optional<PlayedKey> key = playHostKey(event)) holds->playedEvent(event, *key, keystrokes);
    }
    events.clear();
  }

  KeystrokePacer& keystrokes;
  TerminalDecoder decoder;
  std::unique_ptr<HoldTracker> holds;
  std::vector<HostKeyEvent> events;  // reused: one read's keys
};

TerminalInput::TerminalInput(machine::KeyboardSide& keyboard)
    : keystrokes_(keyboard), impl_(std::make_unique<Impl>(keystrokes_)) {}
TerminalInput::~TerminalInput() = default;

void TerminalInput::feed(std::span<const std::uint8_t> bytes, Clock::time_point now) {
  impl_->decoder.feed(bytes, now, impl_->events);
  impl_->play();
}

void TerminalInput::expire(Clock::time_point now) {
  impl_->decoder.expire(now, impl_->events);
  impl_->play();
}

std::optional<TerminalInput::Clock::time_point> TerminalInput::deadline() const { return impl_->decoder.deadline(); }

void TerminalInput::keyStringsFromElsewhere() { keystrokes_.setPaced(false); }

void TerminalInput::expectCursorReport() { impl_->decoder.expectCursorReport(); }

std::optional<TerminalReply> TerminalInput::takeTerminalReply() { return impl_->decoder.replies().take(); }

void TerminalInput::releaseHeldKeys() {
  impl_->holds->releaseAll(keystrokes_);
  keystrokes_.deliverAll();
}

void TerminalInput::useKeyboardProtocol() {
  impl_->decoder.setKeyboardProtocol(true);
  useHoldTracker(std::make_unique<ReportedHolds>());
}

void TerminalInput::useHoldTracker(std::unique_ptr<HoldTracker> tracker) {
  if (!tracker) return;
  releaseHeldKeys();
  impl_->holds = std::move(tracker);
}

}  // namespace tarv::host::keys
