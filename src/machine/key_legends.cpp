#include "machine/key_legends.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "encoding/ascii_case.h"

namespace tarv::machine {

namespace {

// The legends in key code order, one row per code, from the keyboard's layout table.
class LegendTable {
 public:
  LegendTable() {
    rows_.assign(keyboardKeys().begin(), keyboardKeys().end());
    std::sort(rows_.begin(), rows_.end(), [](const KeyLegend& a, const KeyLegend& b) { return a.code < b.code; });
    for (const KeyLegend& row : rows_) byCode_[row.code] = &row;
  }
  std::span<const KeyLegend> rows() const { return rows_; }
  const KeyLegend* find(KeyCode code) const { return code < byCode_.size() ? byCode_[code] : nullptr; }

 private:
  std::vector<KeyLegend> rows_;
  std::array<const KeyLegend*, 0x80> byCode_{};
};

const LegendTable& legendTable() {
  static const LegendTable table;
  return table;
}

// Further names people type for a key; legends and ASCII names are found without these.
struct KeyAlias {
  std::string_view name;
  KeyCode code;
};
constexpr KeyAlias kAliases[] = {
    {"ESCAPE", 0x00},    {"BACKSPACE", 0x0E}, {"ENTER", 0x1C},     {"INSERT", 0x38},
    {"DELETE", 0x39},    {"HOME", 0x3E},      {"CLR", 0x3E},       {"HOME/CLR", 0x3E},
    {"CAPSLOCK", 0x71},  {"CONTROL", 0x74},   {"GRAPH", 0x73},     {"ｶﾅ", 0x72},
};


// Names compare without ASCII case and blanks, so "roll up", "ROLLUP" and "Roll Up" meet.
std::string normalized(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    if (c == ' ' || c == '\t') continue;
    out += encoding::asciiUpper(c);
  }
  return out;
}

}  // namespace

std::span<const KeyLegend> keyLegends() { return legendTable().rows(); }

const KeyLegend* findKeyLegend(KeyCode code) { return legendTable().find(code); }

std::string_view keyLegend(KeyCode code) {
  const KeyLegend* row = findKeyLegend(code);
  return row ? row->legend : std::string_view{};
}

std::optional<KeyCode> findKeyByName(std::string_view name) {
  const std::string wanted = normalized(name);
  if (wanted.empty()) return std::nullopt;
  for (const KeyLegend& row : keyLegends()) {
    if (normalized(row.legend) == wanted || normalized(row.asciiName) == wanted) return row.code;
  }
  for (const KeyAlias& alias : kAliases) {
    if (normalized(alias.name) == wanted) return alias.code;
  }
  return std::nullopt;
}

std::string describeKeyCode(KeyCode code) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(code));
  const KeyLegend* row = findKeyLegend(code);
  return std::string(hex) + (row ? " " + std::string(row->asciiName) : std::string(" (no key)"));
}

}  // namespace tarv::machine
