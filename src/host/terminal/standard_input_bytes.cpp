/*
 * Hands out one chunk byte by byte; refill overwrites what is unread, so next() must run dry
 * first.
 */
#include "host/terminal/standard_input_bytes.h"

#include "os/posix/fd_io.h"

namespace tarv::host::terminal {

namespace {
constexpr std::size_t kChunk = 4096;
}

std::optional<std::uint8_t> StandardInputBytes::next() {
  if (position_ >= bytes_.size()) return std::nullopt;
  return bytes_[position_++];
}

void StandardInputBytes::refill(int fd) {
  bytes_.resize(kChunk);
  position_ = 0;
  const long n = os::posix::readSome(fd, bytes_);
  if (n > 0) {
    bytes_.resize(static_cast<std::size_t>(n));
  } else {
    bytes_.clear();
    // Only -1 leaves the stream open; the end and an error both close it.
    if (n != -1) stream_ = Stream::Ended;
  }
}

}  // namespace tarv::host::terminal
