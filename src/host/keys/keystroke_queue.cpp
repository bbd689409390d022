#include "host/keys/keystroke_queue.h"

#include <algorithm>

namespace tarv::host::keys {

namespace {
constexpr std::size_t kFirstCapacity = 256;
}  // namespace

void KeystrokeQueue::makeRoom() {
  const std::size_t waiting = size();
  // At most half the room holds waiting keystrokes: they move down over those gone, a move
  // paid for by the pushes that filled the half freed. Otherwise the room doubles, so it
  // stays within four times the most that waited at once.
  if (begin_ > 0 && waiting <= capacity_ / 2) {
    std::copy(slots_.get() + begin_, slots_.get() + end_, slots_.get());
  } else {
    const std::size_t capacity = std::max(kFirstCapacity, capacity_ * 2);
    auto slots = std::make_unique<machine::Keystroke[]>(capacity);
    std::copy(slots_.get() + begin_, slots_.get() + end_, slots.get());
    slots_ = std::move(slots);
    capacity_ = capacity;
  }
  begin_ = 0;
  end_ = waiting;
}

}  // namespace tarv::host::keys
