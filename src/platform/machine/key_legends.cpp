/*
 * Keeps one table of keys and answers lookups on it in both directions: by key code, through an
 * index of pointers built at compile time, and by name, through a linear search. A name is first
 * reduced to a common form, then compared with both names of each row and, if no row matches, with
 * the aliases. The tables are constants, so the lookups need no set-up call and share no mutable
 * state.
 */
#include "platform/machine/key_legends.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tarv::machine {

namespace {

// Each row holds the code, the legend and an ASCII name. The codes may leave gaps, as after 0x56
// and 0x6B; a code in a gap has no key.
constexpr KeyLegend kLegends[] = {
    {0x00, "ESC", "ESC"},       {0x01, "1", "1"},
    {0x02, "2", "2"},           {0x03, "3", "3"},
    {0x04, "4", "4"},           {0x05, "5", "5"},
    {0x06, "6", "6"},           {0x07, "7", "7"},
    {0x08, "8", "8"},           {0x09, "9", "9"},
    {0x0A, "0", "0"},           {0x0B, "-", "-"},
    {0x0C, "^", "^"},           {0x0D, "¥", "YEN"},
    {0x0E, "BS", "BS"},         {0x0F, "TAB", "TAB"},
    {0x10, "Q", "Q"},           {0x11, "W", "W"},
    {0x12, "E", "E"},           {0x13, "R", "R"},
    {0x14, "T", "T"},           {0x15, "Y", "Y"},
    {0x16, "U", "U"},           {0x17, "I", "I"},
    {0x18, "O", "O"},           {0x19, "P", "P"},
    {0x1A, "@", "@"},           {0x1B, "[", "["},
    {0x1C, "RETURN", "RETURN"}, {0x1D, "A", "A"},
    {0x1E, "S", "S"},           {0x1F, "D", "D"},
    {0x20, "F", "F"},           {0x21, "G", "G"},
    {0x22, "H", "H"},           {0x23, "J", "J"},
    {0x24, "K", "K"},           {0x25, "L", "L"},
    {0x26, ";", ";"},           {0x27, ":", ":"},
    {0x28, "]", "]"},           {0x29, "Z", "Z"},
    {0x2A, "X", "X"},           {0x2B, "C", "C"},
    {0x2C, "V", "V"},           {0x2D, "B", "B"},
    {0x2E, "N", "N"},           {0x2F, "M", "M"},
    {0x30, ",", ","},           {0x31, ".", "."},
    {0x32, "/", "/"},           {0x33, "_", "_"},
    {0x34, "SPACE", "SPACE"},   {0x35, "XFER", "XFER"},
    {0x36, "ROLL UP", "ROLL UP"}, {0x37, "ROLL DOWN", "ROLL DOWN"},
    {0x38, "INS", "INS"},       {0x39, "DEL", "DEL"},
    {0x3A, "↑", "UP"},          {0x3B, "←", "LEFT"},
    {0x3C, "→", "RIGHT"},       {0x3D, "↓", "DOWN"},
    {0x3E, "HOME CLR", "HOME CLR"}, {0x3F, "HELP", "HELP"},
    {0x40, "KP -", "KP -"},     {0x41, "KP /", "KP /"},
    {0x42, "KP 7", "KP 7"},     {0x43, "KP 8", "KP 8"},
    {0x44, "KP 9", "KP 9"},     {0x45, "KP *", "KP *"},
    {0x46, "KP 4", "KP 4"},     {0x47, "KP 5", "KP 5"},
    {0x48, "KP 6", "KP 6"},     {0x49, "KP +", "KP +"},
    {0x4A, "KP 1", "KP 1"},     {0x4B, "KP 2", "KP 2"},
    {0x4C, "KP 3", "KP 3"},     {0x4D, "KP =", "KP ="},
    {0x4E, "KP 0", "KP 0"},     {0x4F, "KP ,", "KP ,"},
    {0x50, "KP .", "KP ."},     {0x51, "NFER", "NFER"},
    {0x52, "vf·1", "VF1"},      {0x53, "vf·2", "VF2"},
    {0x54, "vf·3", "VF3"},      {0x55, "vf·4", "VF4"},
    {0x56, "vf·5", "VF5"},
    {0x60, "STOP", "STOP"},     {0x61, "COPY", "COPY"},
    {0x62, "f·1", "F1"},        {0x63, "f·2", "F2"},
    {0x64, "f·3", "F3"},        {0x65, "f·4", "F4"},
    {0x66, "f·5", "F5"},        {0x67, "f·6", "F6"},
    {0x68, "f·7", "F7"},        {0x69, "f·8", "F8"},
    {0x6A, "f·9", "F9"},        {0x6B, "f·10", "F10"},
    {0x70, "SHIFT", "SHIFT"},   {0x71, "CAPS", "CAPS"},
    {0x72, "カナ", "KANA"},     {0x73, "GRPH", "GRPH"},
    {0x74, "CTRL", "CTRL"},
};

// Further names people type for a key; legends and ASCII names are found without these.
struct KeyAlias {
  std::string_view name;
  KeyCode code;
};
// An alias is tried only after every row has failed, so one equal to a row's name would have no
// effect. The half-width ｶﾅ needs its entry because the comparison does not fold it to カナ.
constexpr KeyAlias kAliases[] = {
    {"ESCAPE", 0x00},    {"BACKSPACE", 0x0E}, {"ENTER", 0x1C},     {"INSERT", 0x38},
    {"DELETE", 0x39},    {"HOME", 0x3E},      {"CLR", 0x3E},       {"HOME/CLR", 0x3E},
    {"CAPSLOCK", 0x71},  {"CONTROL", 0x74},   {"GRAPH", 0x73},     {"ｶﾅ", 0x72},
};

constexpr std::size_t kCodeCount = 0x80;

// Codes without a row stay null. A row whose code is kCodeCount or more would stop the build,
// since the index is computed as a constant; of two rows with one code, the later would win.
constexpr std::array<const KeyLegend*, kCodeCount> indexByCode() {
  std::array<const KeyLegend*, kCodeCount> index{};
  for (const KeyLegend& row : kLegends) index[row.code] = &row;
  return index;
}
constexpr auto kByCode = indexByCode();

// Names compare without ASCII case and blanks, so "roll up", "ROLLUP" and "Roll Up" meet.
std::string normalized(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    if (c == ' ' || c == '\t') continue;
    // Bytes outside a to z pass unchanged, so → or カナ must match byte for byte.
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

}  // namespace

std::span<const KeyLegend> keyLegends() { return kLegends; }

// The bound is tested before the index is read, as 0x80 and above have no slot. 0x57 has one, but
// it is null.
const KeyLegend* findKeyLegend(KeyCode code) { return code < kCodeCount ? kByCode[code] : nullptr; }

std::string_view keyLegend(KeyCode code) {
  const KeyLegend* row = findKeyLegend(code);
  return row ? row->legend : std::string_view{};
}

std::optional<KeyCode> findKeyByName(std::string_view name) {
  const std::string wanted = normalized(name);
  // A name of blanks alone shrinks to nothing and names no key.
  if (wanted.empty()) return std::nullopt;
  for (const KeyLegend& row : kLegends) {
    // "f1" becomes F1 and meets the ASCII name of 0x62; "kp -" becomes KP-, which stays apart from
    // the plain - of 0x0B.
    if (normalized(row.legend) == wanted || normalized(row.asciiName) == wanted) return row.code;
  }
  for (const KeyAlias& alias : kAliases) {
    if (normalized(alias.name) == wanted) return alias.code;
  }
  return std::nullopt;
}

// 0x62 gives "0x62 F1", and 0x57 gives "0x57 (no key)".
std::string describeKeyCode(KeyCode code) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(code));
  const KeyLegend* row = findKeyLegend(code);
  return std::string(hex) + (row ? " " + std::string(row->asciiName) : std::string(" (no key)"));
}

}  // namespace tarv::machine
