#pragma once
// An output stream's buffer on a file descriptor that keeps why the system refused a write,
// so that a command's message can say it ("No space left on device"); std::cout forgets.

#include <array>
#include <streambuf>

namespace tarv::os::posix {

class DescriptorOutputBuffer : public std::streambuf {
 public:
  // Writes to `fd`, which stays open.
  explicit DescriptorOutputBuffer(int fd);
  ~DescriptorOutputBuffer() override;
  DescriptorOutputBuffer(const DescriptorOutputBuffer&) = delete;
  DescriptorOutputBuffer& operator=(const DescriptorOutputBuffer&) = delete;

  // The errno value of the first write the system refused; 0 while none was.
  int failure() const { return failure_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  // Hands the buffered bytes to the descriptor; false once a write has failed.
  bool drain();

  int fd_;
  int failure_ = 0;
  std::array<char, 8192> buffer_{};
};

}  // namespace tarv::os::posix
