#pragma once
// The console's key buffer: the bytes of stored keystrokes, oldest first. Bounded, like the
// PC-9801's: a keystroke that does not fit whole is dropped whole.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tarv::machine {

class KeyBuffer {
 public:
  static constexpr std::size_t kCapacity = 256;

  // Stores all of `bytes` or nothing; false when they did not fit.
  bool push(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kCapacity - size_) return false;
    std::size_t at = head_ + size_;
    for (std::uint8_t b : bytes) bytes_[at++ % kCapacity] = b;
    size_ += bytes.size();
    return true;
  }

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  std::uint8_t front() const { return bytes_[head_]; }
  std::uint8_t at(std::size_t i) const { return bytes_[(head_ + i) % kCapacity]; }
  std::uint8_t popFront() {
    const std::uint8_t b = bytes_[head_];
    head_ = (head_ + 1) % kCapacity;
    --size_;
    ++taken_;
    return b;
  }
  void clear() {
    taken_ += size_;
    head_ = size_ = 0;
  }
  // How many bytes have left the buffer from its front since it was made: taken one by one
  // or thrown away by clear. takenCount() + size() is where the next byte stored will stand,
  // so a host can tell when the tool has taken everything stored up to some moment.
  std::uint64_t takenCount() const { return taken_; }

 private:
  std::array<std::uint8_t, kCapacity> bytes_{};
  std::size_t head_ = 0;
  std::size_t size_ = 0;
  std::uint64_t taken_ = 0;
};

}  // namespace tarv::machine
