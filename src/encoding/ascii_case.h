#pragma once
// The ASCII case fold: A-Z and a-z alone, whatever the locale, as DOS folds a name and C's
// strcasecmp compares in the C locale. A byte beyond ASCII (the second byte of a Shift-JIS
// character among them) never changes. Constexpr and inline, in this header alone, for
// every library that folds a name: the machine, the keymaps, the disk images, the OS layer.

#include <cstddef>
#include <string>
#include <string_view>

namespace tarv::encoding {

// For char, a byte (std::uint8_t), a code point or a keysym alike.
template <class Character>
constexpr Character asciiUpper(Character c) {
  return c >= 'a' && c <= 'z' ? static_cast<Character>(c - 'a' + 'A') : c;
}

template <class Character>
constexpr Character asciiLower(Character c) {
  return c >= 'A' && c <= 'Z' ? static_cast<Character>(c - 'A' + 'a') : c;
}

constexpr bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

constexpr bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

inline std::string asciiUpperCased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = asciiUpper(c);
  return out;
}

inline std::string asciiLowerCased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = asciiLower(c);
  return out;
}

}  // namespace tarv::encoding
