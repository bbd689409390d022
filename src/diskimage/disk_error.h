#pragma once
// What goes wrong with a disk image: the tool's DOS error number (errors/error_numbers.h), and
// an English sentence naming the value or the name that is wrong.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "errors/error_numbers.h"

namespace tarv::diskimage {

struct DiskError {
  int number = 0;  // 0: no error
  // What is wrong, in English, without a final full stop. A name from the image appears in
  // it as quoted() gives it, so the text holds no control byte.
  std::string message;
  // A write's failure after its switch (fat/copy_on_write.h): the file holds its new content.
  bool contentInPlace = false;

  explicit operator bool() const { return number != 0; }
};

inline DiskError diskError(int number, std::string message) { return {number, std::move(message)}; }

// A name from the image (Shift-JIS, or anything at all), ready to appear in a message:
// in double quotes, with each byte that is no printable ASCII, half-width katakana or part
// of a Shift-JIS character, and a double quote, written \xNN.
std::string quoted(std::string_view bytes);

// 0x1A2B as "0x1A2B" (at least two digits).
std::string hex(std::uint64_t value);

}  // namespace tarv::diskimage
