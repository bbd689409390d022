#pragma once
// The keystrokes decoded and not yet handed to the keyboard side, oldest first. A paste puts
// two or more here for each byte and takes them out again one by one, so a push and a pop
// are a store and a load; the room is made, out of line, only when the end is reached: by
// moving the waiting keystrokes down over those gone, or by growing. A queue that never quite
// empties therefore never grows past four times the most keystrokes it held at once.

#include <cstddef>
#include <memory>

#include "machine/keystroke.h"

namespace tarv::host::keys {

class KeystrokeQueue {
 public:
  bool empty() const { return begin_ == end_; }
  std::size_t size() const { return end_ - begin_; }
  // Room for this many before the room is made anew.
  std::size_t capacity() const { return capacity_; }

  void push(machine::Keystroke keystroke) {
    if (end_ == capacity_) [[unlikely]] makeRoom();
    slots_[end_++] = keystroke;
  }
  // The oldest; the queue is not empty.
  machine::Keystroke pop() {
    const machine::Keystroke keystroke = slots_[begin_++];
    if (begin_ == end_) begin_ = end_ = 0;
    return keystroke;
  }

 private:
  void makeRoom();

  std::unique_ptr<machine::Keystroke[]> slots_;
  std::size_t capacity_ = 0;
  // The waiting keystrokes are slots_[begin_, end_).
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace tarv::host::keys
