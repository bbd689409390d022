#include "host/keys/keystroke_pacer.h"

namespace tarv::host {

namespace {

std::uint64_t storedEnd(const machine::KeyBuffer& buffer) { return buffer.takenCount() + buffer.size(); }

}  // namespace

void KeystrokePacer::arrive(const machine::Keystroke& keystroke) {
  if (!paced_ && waiting_.empty()) {
    deliver(keystroke);
    return;
  }
  waiting_.push_back(keystroke);
}

void KeystrokePacer::advance(platform::Host::PumpPoint where) {
  // The tool is back for its next key string: it has moved past every one it took.
  if (where == platform::Host::PumpPoint::PollKey) takenAtPollKey_ = keyboard_.buffer().takenCount();
  while (!waiting_.empty() && mayDeliverNext()) {
    const machine::Keystroke next = waiting_.front();
    waiting_.pop_front();
    deliver(next);
  }
}

void KeystrokePacer::deliverAll() {
  while (!waiting_.empty()) {
    const machine::Keystroke next = waiting_.front();
    waiting_.pop_front();
    deliver(next);
  }
}

void KeystrokePacer::setPaced(bool paced) {
  paced_ = paced;
  if (!paced_) deliverAll();
}

bool KeystrokePacer::ready() const { return !waiting_.empty() && mayDeliverNext(); }

bool KeystrokePacer::mayDeliverNext() const {
  if (!paced_) return true;
  if (keyboard_.hasRecords()) return false;
  return keyboard_.pauseOn || takenAtPollKey_ >= lastStoredEnd_;
}

void KeystrokePacer::deliver(const machine::Keystroke& keystroke) {
  const std::uint64_t before = storedEnd(keyboard_.buffer());
  keyboard_.deliver(keystroke);
  const std::uint64_t after = storedEnd(keyboard_.buffer());
  if (after != before) lastStoredEnd_ = after;
}

}  // namespace tarv::host
