#include "host/display/wide_glyphs.h"

#include <array>
#include <cstddef>

#include "encoding/control_characters.h"
#include "encoding/cp932_characters.h"
#include "encoding/east_asian_width.h"
#include "encoding/utf8.h"

namespace tarv::host::display {

namespace {

// Low byte 0x01-0x7F (JIS row bytes 0x21-0x9F, which reach CP932's extension rows) and
// high byte 0x21-0x7E; every other code word has no character.
constexpr int kFirstLow = 0x01;
constexpr int kLowCount = 0x7F;
constexpr int kFirstHigh = 0x21;
constexpr int kHighCount = 0x5E;
static_assert(kFirstLow + 0x20 == encoding::kCp932FirstRow && kLowCount == encoding::kCp932Rows &&
              kFirstHigh == encoding::kJisFirstCell && kHighCount == encoding::kJisCells);

struct Entry {
  encoding::Utf8Form utf8;  // length 0: no character
  bool alwaysWide = true;
};

constexpr Entry entryOf(char32_t cp) {
  // No character: none in CP932, a control, or a private-use code point (CP932's
  // user-defined rows), whose look no terminal can be relied on for.
  if (cp == 0xFFFD || encoding::isControlCharacter(cp) || (cp >= 0xE000 && cp <= 0xF8FF)) return {};
  return {encoding::utf8FormOf(cp), encoding::eastAsianWidth(cp) == encoding::EastAsianWidth::Wide};
}

// Made when the tool is built: the start converts nothing and writes no table, and a
// frame reads only the entries it shows.
constexpr std::array<Entry, kLowCount * kHighCount> makeTable() {
  std::array<Entry, kLowCount * kHighCount> table{};
  for (int low = kFirstLow; low < kFirstLow + kLowCount; ++low) {
    for (int high = kFirstHigh; high < kFirstHigh + kHighCount; ++high) {
      table[static_cast<std::size_t>(low - kFirstLow) * kHighCount + static_cast<std::size_t>(high - kFirstHigh)] =
          entryOf(encoding::cp932Character(static_cast<std::uint8_t>(low + 0x20), static_cast<std::uint8_t>(high)));
    }
  }
  return table;
}

constexpr std::array<Entry, kLowCount * kHighCount> kTable = makeTable();

}  // namespace

WideGlyph wideGlyph(std::uint16_t leftCode) {
  const int low = leftCode & 0x7F;
  const int high = leftCode >> 8;
  if (low < kFirstLow || high < kFirstHigh || high >= kFirstHigh + kHighCount) {
    return {kMissingWideGlyph, true};
  }
  const Entry& e =
      kTable[static_cast<std::size_t>(low - kFirstLow) * kHighCount + static_cast<std::size_t>(high - kFirstHigh)];
  if (e.utf8.length == 0) return {kMissingWideGlyph, true};
  return {e.utf8.view(), e.alwaysWide};
}

}  // namespace tarv::host::display
