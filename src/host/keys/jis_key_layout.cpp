#include "host/keys/jis_key_layout.h"

#include <array>

namespace tarv::host {

namespace {

struct Row {
  machine::KeyCode code;
  char plain;    // 0: none
  char shifted;  // 0: none
};

// The main keys other than the letters (the letter keys type the small letter, with SHIFT
// the capital).
constexpr std::array<Row, 23> kMainKeys{{
    {0x01, '1', '!'}, {0x02, '2', '"'}, {0x03, '3', '#'}, {0x04, '4', '$'}, {0x05, '5', '%'},
    {0x06, '6', '&'}, {0x07, '7', '\''}, {0x08, '8', '('}, {0x09, '9', ')'}, {0x0A, '0', '0'},
    {0x0B, '-', '='}, {0x0C, '^', '`'}, {0x0D, '\\', '|'}, {0x1A, '@', '~'}, {0x1B, '[', '{'},
    {0x26, ';', '+'}, {0x27, ':', '*'}, {0x28, ']', '}'}, {0x30, ',', '<'}, {0x31, '.', '>'},
    {0x32, '/', '?'}, {0x33, 0, '_'}, {0x34, ' ', ' '},
}};

// Keypad keys type the same with SHIFT or without.
constexpr std::array<std::pair<machine::KeyCode, char>, 17> kKeypadKeys{{
    {0x40, '-'}, {0x41, '/'}, {0x42, '7'}, {0x43, '8'}, {0x44, '9'}, {0x45, '*'},
    {0x46, '4'}, {0x47, '5'}, {0x48, '6'}, {0x49, '+'}, {0x4A, '1'}, {0x4B, '2'},
    {0x4C, '3'}, {0x4D, '='}, {0x4E, '0'}, {0x4F, ','}, {0x50, '.'},
}};

// Key codes of A..Z.
constexpr std::array<machine::KeyCode, 26> kLetters{
    0x1D, 0x2D, 0x2B, 0x1F, 0x12, 0x20, 0x21, 0x22, 0x17, 0x23, 0x24, 0x25, 0x2F,
    0x2E, 0x18, 0x19, 0x10, 0x13, 0x1E, 0x14, 0x16, 0x2C, 0x11, 0x2A, 0x15, 0x29};

}  // namespace

std::optional<LayoutKey> jisKeyFor(char32_t c) {
  if (c >= 'a' && c <= 'z') return LayoutKey{kLetters[c - 'a'], false};
  if (c >= 'A' && c <= 'Z') return LayoutKey{kLetters[c - 'A'], true};
  for (const Row& row : kMainKeys) {
    if (row.plain != 0 && static_cast<char32_t>(row.plain) == c) return LayoutKey{row.code, false};
  }
  for (const Row& row : kMainKeys) {
    if (row.shifted != 0 && static_cast<char32_t>(row.shifted) == c) return LayoutKey{row.code, true};
  }
  return std::nullopt;
}

std::optional<machine::KeyCode> unshiftedKeyFor(char32_t c) {
  if (c >= 'a' && c <= 'z') return kLetters[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
  for (const Row& row : kMainKeys) {
    if (row.plain != 0 && static_cast<char32_t>(row.plain) == c) return row.code;
  }
  switch (c) {
    case U'\u00A5': return 0x0D;
    case '=': return 0x0C;
    case '\'': return 0x27;
    case '`': return 0x1A;
    default: return std::nullopt;
  }
}

std::optional<machine::KeyCode> keypadKeyFor(char32_t c) {
  for (const auto& [code, typed] : kKeypadKeys) {
    if (static_cast<char32_t>(typed) == c) return code;
  }
  return std::nullopt;
}

std::optional<std::uint8_t> jisCharacterOf(machine::KeyCode code, bool shift) {
  for (std::size_t i = 0; i < kLetters.size(); ++i) {
    if (kLetters[i] == code) return static_cast<std::uint8_t>((shift ? 'A' : 'a') + i);
  }
  for (const Row& row : kMainKeys) {
    if (row.code != code) continue;
    const char c = shift ? row.shifted : row.plain;
    if (c == 0) return std::nullopt;
    return static_cast<std::uint8_t>(c);
  }
  for (const auto& [keypad, typed] : kKeypadKeys) {
    if (keypad == code) return static_cast<std::uint8_t>(typed);
  }
  return std::nullopt;
}

}  // namespace tarv::host
