#pragma once
// Where the key file's bytes come from: the open file, or memory in tests and the fuzzer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tarv::keyfile {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  struct ReadResult {
    std::size_t count = 0;  // 0 with no error: the physical end
    int error = 0;          // the error number of a refused read
  };
  // Up to into.size() further bytes.
  virtual ReadResult read(std::span<std::uint8_t> into) = 0;
};

// Bytes held in memory, handed out at most `pieceSize` at a time (so tests can cut the
// input at any point).
class MemoryByteSource : public ByteSource {
 public:
  explicit MemoryByteSource(std::string_view bytes, std::size_t pieceSize = 4096)
      : bytes_(bytes), pieceSize_(pieceSize == 0 ? 1 : pieceSize) {}

  ReadResult read(std::span<std::uint8_t> into) override {
    const std::size_t n = std::min({into.size(), pieceSize_, bytes_.size()});
    std::copy_n(bytes_.begin(), n, into.begin());
    bytes_.remove_prefix(n);
    return {n, 0};
  }

 private:
  std::string_view bytes_;
  std::size_t pieceSize_;
};

}  // namespace tarv::keyfile
