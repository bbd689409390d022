#pragma once
// The key file as one stream of number fields.

#include <array>
#include <cstddef>
#include <cstdint>

#include "keyfile/byte_source.h"
#include "keyfile/number_result.h"

namespace tarv::keyfile {

// A field keeps at most this many bytes of text; the rest of a longer field is read past
// and has no effect on the number.
inline constexpr std::size_t kMostFieldTextBytes = 255;
// Only this much of a file is read: a key file is a few hundred bytes, and a huge file, or
// one that never ends, must not hold the tool up. The file ends there as at its physical
// end.
inline constexpr std::size_t kMostFileBytesRead = 1024 * 1024;

class FieldReader {
 public:
  explicit FieldReader(ByteSource& source) : source_(source) {}

  // The next number of the file (error 62 when the file has ended before a field began,
  // 6 or 13 from the conversion, or the error of a refused read).
  NumberResult readNumberField();

  // Whether a field read so far ran from one line into the next: its text went on past an
  // LF that ended a line without a CR, a byte that counts before it and one after.
  bool fieldRanAcrossLines() const { return ranAcrossLines_; }

 private:
  static constexpr int kEnd = -1;
  // The next byte, without taking it; kEnd once the file has ended.
  int peek();
  void take() { ++position_; }
  void takeLineEnd();  // a CR, and an LF directly after it

  ByteSource& source_;
  std::array<std::uint8_t, 4096> buffer_{};
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  std::size_t bytesRead_ = 0;
  bool ended_ = false;
  int readError_ = 0;
  bool ranAcrossLines_ = false;
};

}  // namespace tarv::keyfile
