#pragma once
// Little-endian fields written into an image the tests make, checked against its end.

#include <cstdint>
#include <vector>

namespace tarv::testing {

inline void put16(std::vector<std::uint8_t>& b, std::uint64_t at, std::uint32_t v) {
  b.at(at) = static_cast<std::uint8_t>(v);
  b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

inline void put32(std::vector<std::uint8_t>& b, std::uint64_t at, std::uint32_t v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}

}  // namespace tarv::testing
