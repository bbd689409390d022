#include "host/display/wide_glyphs.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "encoding/east_asian_width.h"
#include "encoding/shift_jis.h"
#include "encoding/text_encoding.h"
#include "encoding/utf8.h"

namespace tarv::host {

namespace {

// Low byte 0x01-0x7F (JIS row bytes 0x21-0x9F, which reach CP932's extension rows) and
// high byte 0x21-0x7E; every other code word has no character.
constexpr int kFirstLow = 0x01;
constexpr int kLowCount = 0x7F;
constexpr int kFirstHigh = 0x21;
constexpr int kHighCount = 0x5E;

struct Entry {
  std::array<char, 4> bytes{};
  std::uint8_t length = 0;  // 0: no character
  bool alwaysWide = true;
  bool looked = false;  // looked up already
};

// Looks a code up the first time it is shown, so the start-up does not pay for the whole
// table: a screen shows a few dozen of its 12,000 codes.
void lookUp(Entry& e, int low, int high) {
  e.looked = true;
  const auto [lead, trail] = encoding::jisToShiftJis(static_cast<std::uint8_t>(low + 0x20), static_cast<std::uint8_t>(high));
  if (!encoding::isShiftJisLeadByte(lead)) return;
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  const std::string utf8 = encoding::shiftJisToUtf8(std::string_view(pair, 2));
  const std::optional<char32_t> character = encoding::singleUtf8Character(utf8);
  if (!character) return;
  const char32_t cp = *character;
  // No character: the converter's replacement, a control, or a private-use code point
  // (CP932's user-defined rows), whose look no terminal can be relied on for.
  if (cp == 0xFFFD || cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0xE000 && cp <= 0xF8FF)) return;
  for (std::size_t i = 0; i < utf8.size(); ++i) e.bytes[i] = utf8[i];
  e.length = static_cast<std::uint8_t>(utf8.size());
  e.alwaysWide = encoding::eastAsianWidth(cp) == encoding::EastAsianWidth::Wide;
}

Entry& entry(int low, int high) {
  static const auto table = std::make_unique<std::array<Entry, kLowCount * kHighCount>>();
  Entry& e = (*table)[static_cast<std::size_t>(low - kFirstLow) * kHighCount + static_cast<std::size_t>(high - kFirstHigh)];
  if (!e.looked) lookUp(e, low, high);
  return e;
}

}  // namespace

WideGlyph wideGlyph(std::uint16_t leftCode) {
  const int low = leftCode & 0x7F;
  const int high = leftCode >> 8;
  if (low < kFirstLow || high < kFirstHigh || high >= kFirstHigh + kHighCount) {
    return {kMissingWideGlyph, true};
  }
  const Entry& e = entry(low, high);
  if (e.length == 0) return {kMissingWideGlyph, true};
  return {std::string_view(e.bytes.data(), e.length), e.alwaysWide};
}

}  // namespace tarv::host
