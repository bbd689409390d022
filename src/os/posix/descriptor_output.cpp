#include "os/posix/descriptor_output.h"

#include <cerrno>
#include <string_view>

#include "os/posix/fd_io.h"

namespace tarv::os::posix {

DescriptorOutputBuffer::DescriptorOutputBuffer(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

DescriptorOutputBuffer::~DescriptorOutputBuffer() { drain(); }

bool DescriptorOutputBuffer::drain() {
  const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  // Once refused, nothing more is written: the output already has a gap.
  if (failure_ != 0) return false;
  if (pending.empty()) return true;
  errno = 0;
  if (!writeAll(fd_, pending)) {
    // A write that took nothing without saying why is an input/output error.
    failure_ = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}

DescriptorOutputBuffer::int_type DescriptorOutputBuffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int DescriptorOutputBuffer::sync() { return drain() ? 0 : -1; }

}  // namespace tarv::os::posix
