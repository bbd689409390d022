/*
 * Reads and writes 16- and 32-bit values low byte first, byte by byte, so the host's byte order
 * and the offset's alignment do not matter.
 */
#pragma once
// The little-endian fields of headers, boot sectors and directory entries.

#include <cstddef>
#include <cstdint>
#include <span>

namespace tarv::diskimage {

// The caller must ensure that both bytes lie inside the span; nothing is checked here.
inline std::uint16_t get16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t get32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(get16(b, at)) | (static_cast<std::uint32_t>(get16(b, at + 2)) << 16);
}
inline void put16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// 0x12345678 is stored as 78 56 34 12.
inline void put32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  put16(b, at, static_cast<std::uint16_t>(v));
  put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace tarv::diskimage
