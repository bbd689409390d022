#include "keymap/jis_key_layout.h"

#include <array>

namespace tarv::keymap {

namespace {

using machine::KeyCode;

struct Row {
  KeyCode code;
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
constexpr std::array<std::pair<KeyCode, char>, 17> kKeypadKeys{{
    {0x40, '-'}, {0x41, '/'}, {0x42, '7'}, {0x43, '8'}, {0x44, '9'}, {0x45, '*'},
    {0x46, '4'}, {0x47, '5'}, {0x48, '6'}, {0x49, '+'}, {0x4A, '1'}, {0x4B, '2'},
    {0x4C, '3'}, {0x4D, '='}, {0x4E, '0'}, {0x4F, ','}, {0x50, '.'},
}};

// Key codes of A..Z.
constexpr std::array<KeyCode, 26> kLetters{
    0x1D, 0x2D, 0x2B, 0x1F, 0x12, 0x20, 0x21, 0x22, 0x17, 0x23, 0x24, 0x25, 0x2F,
    0x2E, 0x18, 0x19, 0x10, 0x13, 0x1E, 0x14, 0x16, 0x2C, 0x11, 0x2A, 0x15, 0x29};

// The rows above, turned into tables indexed by character and by key code when the program
// is built, so that every pasted or typed character is one look-up. A character is found
// as the rows are read: the letters, then a key that types it unshifted, then one that
// types it with SHIFT.

constexpr std::size_t kAscii = 0x80;

struct CharacterKey {
  bool found = false;
  JisKey key{};
};

constexpr std::array<CharacterKey, kAscii> characterKeys() {
  std::array<CharacterKey, kAscii> keys{};
  const auto take = [&keys](char c, KeyCode code, bool shifted) {
    CharacterKey& k = keys[static_cast<unsigned char>(c)];
    if (c != 0 && !k.found) k = CharacterKey{true, JisKey{code, shifted}};
  };
  for (std::size_t i = 0; i < kLetters.size(); ++i) {
    take(static_cast<char>('a' + i), kLetters[i], false);
    take(static_cast<char>('A' + i), kLetters[i], true);
  }
  for (const Row& row : kMainKeys) take(row.plain, row.code, false);
  for (const Row& row : kMainKeys) take(row.shifted, row.code, true);
  return keys;
}

// What each key code types, unshifted and with SHIFT; 0 where it types nothing so.
struct TypedPair {
  std::uint8_t plain = 0;
  std::uint8_t shifted = 0;
};

constexpr std::array<TypedPair, kAscii> typedByKey() {
  std::array<TypedPair, kAscii> typed{};
  for (std::size_t i = 0; i < kLetters.size(); ++i) {
    typed[kLetters[i]] = {static_cast<std::uint8_t>('a' + i), static_cast<std::uint8_t>('A' + i)};
  }
  for (const Row& row : kMainKeys) {
    typed[row.code] = {static_cast<std::uint8_t>(row.plain), static_cast<std::uint8_t>(row.shifted)};
  }
  for (const auto& [code, c] : kKeypadKeys) typed[code] = {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c)};
  return typed;
}

// Key codes by character, 0 for none (no key named this way has code 0x00, ESC).
constexpr std::array<KeyCode, kAscii> unshiftedKeys() {
  std::array<KeyCode, kAscii> keys{};
  for (std::size_t i = 0; i < kLetters.size(); ++i) {
    keys['a' + i] = kLetters[i];
    keys['A' + i] = kLetters[i];
  }
  for (const Row& row : kMainKeys) {
    if (row.plain != 0 && keys[static_cast<unsigned char>(row.plain)] == 0) {
      keys[static_cast<unsigned char>(row.plain)] = row.code;
    }
  }
  // A US layout's unshifted signs where JIS has other keys, by position.
  for (const auto& [c, code] : {std::pair{'=', KeyCode{0x0C}}, std::pair{'\'', KeyCode{0x27}}, std::pair{'`', KeyCode{0x1A}}}) {
    if (keys[static_cast<unsigned char>(c)] == 0) keys[static_cast<unsigned char>(c)] = code;
  }
  return keys;
}

constexpr std::array<KeyCode, kAscii> keypadKeys() {
  std::array<KeyCode, kAscii> keys{};
  for (const auto& [code, c] : kKeypadKeys) keys[static_cast<unsigned char>(c)] = code;
  return keys;
}

constexpr std::array<CharacterKey, kAscii> kCharacterKeys = characterKeys();
constexpr std::array<TypedPair, kAscii> kTypedByKey = typedByKey();
constexpr std::array<KeyCode, kAscii> kUnshiftedKeys = unshiftedKeys();
constexpr std::array<KeyCode, kAscii> kKeypadKeyOf = keypadKeys();

constexpr KeyCode kYenKey = 0x0D;
static_assert(kUnshiftedKeys['\\'] == kYenKey, "a backslash is the ¥ key");

}  // namespace

std::optional<JisKey> jisKeyFor(char32_t c) {
  if (c >= kAscii || !kCharacterKeys[c].found) return std::nullopt;
  return kCharacterKeys[c].key;
}

std::optional<KeyCode> unshiftedKeyFor(char32_t c) {
  if (c == U'\u00A5') return kYenKey;
  if (c >= kAscii || kUnshiftedKeys[c] == 0) return std::nullopt;
  return kUnshiftedKeys[c];
}

std::optional<KeyCode> keypadKeyFor(char32_t c) {
  if (c >= kAscii || kKeypadKeyOf[c] == 0) return std::nullopt;
  return kKeypadKeyOf[c];
}

std::optional<std::uint8_t> jisCharacterOf(KeyCode code, bool shift) {
  if (code >= kAscii) return std::nullopt;
  const std::uint8_t c = shift ? kTypedByKey[code].shifted : kTypedByKey[code].plain;
  if (c == 0) return std::nullopt;
  return c;
}

}  // namespace tarv::keymap
