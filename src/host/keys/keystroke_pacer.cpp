#include "host/keys/keystroke_pacer.h"

namespace tarv::host {

namespace {

std::uint64_t storedEnd(const machine::KeyBuffer& buffer) { return buffer.takenCount() + buffer.size(); }

}  // namespace

void KeystrokePacer::arrive(const machine::Keystroke& keystroke) {
  if (!paced_ && waiting() == 0) {
    deliver(keystroke);
    return;
  }
  // Those gone are dropped once the queue is empty, or once there are many of them, so a
  // queue that never quite empties does not grow.
  if (next_ == waiting_.size() || next_ >= kReadLimit) {
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(next_));
    next_ = 0;
  }
  waiting_.push_back(keystroke);
}

void KeystrokePacer::deliverAll() {
  while (waiting() > 0) deliverNext();
}

void KeystrokePacer::setPaced(bool paced) {
  paced_ = paced;
  if (!paced_) deliverAll();
}

void KeystrokePacer::deliverNext() {
  const machine::Keystroke next = waiting_[next_++];
  if (next_ == waiting_.size()) {
    waiting_.clear();
    next_ = 0;
  }
  deliver(next);
}

void KeystrokePacer::deliver(const machine::Keystroke& keystroke) {
  const std::uint64_t before = storedEnd(keyboard_.buffer());
  keyboard_.deliver(keystroke);
  const std::uint64_t after = storedEnd(keyboard_.buffer());
  if (after != before) lastStoredEnd_ = after;
}

}  // namespace tarv::host
