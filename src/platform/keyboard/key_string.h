#pragma once
// What pollKey returns: empty, one byte, a Shift-JIS pair, or 0x00 and a special-key code.
// A small value: returning one costs no allocation.

#include <array>
#include <cstdint>
#include <string_view>

namespace tarv::platform::keyboard {

class alignas(4) KeyString {
 public:
  constexpr KeyString() = default;
  constexpr explicit KeyString(std::uint8_t b0) : size_(1), bytes_{b0, 0} {}
  constexpr KeyString(std::uint8_t b0, std::uint8_t b1) : size_(2), bytes_{b0, b1} {}

  static constexpr KeyString special(std::uint8_t code) { return KeyString(0x00, code); }

  constexpr bool empty() const { return size_ == 0; }
  constexpr std::size_t size() const { return size_; }
  constexpr std::uint8_t operator[](std::size_t i) const { return bytes_[i]; }
  // The bytes as text, for printText.
  std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.data()), size_}; }

  friend constexpr bool operator==(const KeyString& a, const KeyString& b) {
    return a.size_ == b.size_ && (a.size_ < 1 || a.bytes_[0] == b.bytes_[0]) &&
           (a.size_ < 2 || a.bytes_[1] == b.bytes_[1]);
  }

 private:
  std::uint8_t size_ = 0;
  std::array<std::uint8_t, 2> bytes_{};
};

// The key strings the tool acts on.
namespace keys {
inline constexpr KeyString kUp = KeyString::special(72);
inline constexpr KeyString kDown = KeyString::special(80);
inline constexpr KeyString kLeft = KeyString::special(75);
inline constexpr KeyString kRight = KeyString::special(77);
inline constexpr KeyString kF1 = KeyString::special(59);
inline constexpr KeyString kF2 = KeyString::special(60);
inline constexpr KeyString kReturn = KeyString(0x0D);
}  // namespace keys

}  // namespace tarv::platform::keyboard
