#pragma once
// Standard input that is not the console, as the tool reads it for key strings: one byte at
// a time from chunks read when the descriptor is readable, then the end, for good.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarv::host::terminal {

class StandardInputBytes {
 public:
  // The next byte of the last chunk; nothing when it is used up.
  std::optional<std::uint8_t> next();
  bool ended() const { return stream_ == Stream::Ended; }
  // Reads the next chunk of `fd`, which a wait found readable: bytes, the end, or nothing
  // yet (a read that would block).
  void refill(int fd);

 private:
  enum class Stream : std::uint8_t { Open, Ended };

  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
  Stream stream_ = Stream::Open;
};

}  // namespace tarv::host::terminal
