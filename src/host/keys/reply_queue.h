#pragma once
// The terminal's answers to queries, oldest first, in a fixed ring: when it is full the
// oldest answer is dropped, so a terminal that answers unasked cannot make it grow.

#include <array>
#include <cstddef>
#include <optional>

#include "host/keys/control_sequence.h"

namespace tarv::host::keys {

class ReplyQueue {
 public:
  static constexpr std::size_t kMaxReplies = 16;

  void push(const TerminalReply& reply) {
    if (size_ == kMaxReplies) {
      head_ = (head_ + 1) % kMaxReplies;
      --size_;
    }
    replies_[(head_ + size_) % kMaxReplies] = reply;
    ++size_;
  }
  std::optional<TerminalReply> take() {
    if (size_ == 0) return std::nullopt;
    const TerminalReply reply = replies_[head_];
    head_ = (head_ + 1) % kMaxReplies;
    --size_;
    return reply;
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  std::array<TerminalReply, kMaxReplies> replies_{};
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

}  // namespace tarv::host::keys
