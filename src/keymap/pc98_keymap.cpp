#include <algorithm>
#include <iterator>
#include <utility>

#include "keymap/jis_key_layout.h"
#include "keymap/keymap.h"
#include "keymap/keysyms.h"
#include "keymap/places.h"

namespace tarv::keymap {

namespace {

using machine::KeyCode;
namespace ks = keysym;
constexpr KeyCode kNone = machine::key::kNone;
constexpr KeyCode kRo = 0x33;

// The keysyms that name a key, and its PC-9801 key, in keysym order.
constexpr std::pair<Keysym, KeyCode> kNamedKeys[] = {
    {ks::kIsoLevel3Shift, 0x73},  // AltGr
    {ks::kIsoLeftTab, 0x0F},
    {ks::kBackSpace, 0x0E},
    {ks::kTab, 0x0F},
    {ks::kReturn, 0x1C},
    {ks::kPause, 0x60},  // STOP
    {ks::kEscape, 0x00},
    {ks::kMuhenkan, 0x51},    // NFER
    {ks::kHenkanMode, 0x35},  // XFER
    {ks::kHiragana, 0x72}, {ks::kKatakana, 0x72}, {ks::kHiraganaKatakana, 0x72},  // カナ
    {ks::kKanaLock, 0x72}, {ks::kKanaShift, 0x72},
    {ks::kEisuToggle, 0x71},  // CAPS, where a Japanese layout has it
    {ks::kHome, 0x3E},
    {ks::kLeft, 0x3B},
    {ks::kUp, 0x3A},
    {ks::kRight, 0x3C},
    {ks::kDown, 0x3D},
    {ks::kPrior, 0x37},  // ROLL DOWN
    {ks::kNext, 0x36},   // ROLL UP
    {ks::kEnd, 0x3F},    // HELP
    {ks::kPrint, 0x61},  // COPY
    {ks::kInsert, 0x38},
    {ks::kKpEnter, 0x1C},
    {ks::kKpHome, 0x42}, {ks::kKpLeft, 0x46}, {ks::kKpUp, 0x43}, {ks::kKpRight, 0x48}, {ks::kKpDown, 0x4B},
    {ks::kKpPrior, 0x44}, {ks::kKpNext, 0x4C}, {ks::kKpEnd, 0x4A}, {ks::kKpBegin, 0x47}, {ks::kKpInsert, 0x4E},
    {ks::kKpDelete, 0x50},
    {ks::kKpMultiply, 0x45}, {ks::kKpAdd, 0x49}, {ks::kKpSeparator, 0x4F}, {ks::kKpSubtract, 0x40},
    {ks::kKpDecimal, 0x50}, {ks::kKpDivide, 0x41},
    {ks::keypadDigit(0), 0x4E}, {ks::keypadDigit(1), 0x4A}, {ks::keypadDigit(2), 0x4B}, {ks::keypadDigit(3), 0x4C},
    {ks::keypadDigit(4), 0x46}, {ks::keypadDigit(5), 0x47}, {ks::keypadDigit(6), 0x48}, {ks::keypadDigit(7), 0x42},
    {ks::keypadDigit(8), 0x43}, {ks::keypadDigit(9), 0x44},
    {ks::kKpEqual, 0x4D},
    {ks::function(1), 0x62}, {ks::function(2), 0x63}, {ks::function(3), 0x64}, {ks::function(4), 0x65},
    {ks::function(5), 0x66}, {ks::function(6), 0x67}, {ks::function(7), 0x68}, {ks::function(8), 0x69},
    {ks::function(9), 0x6A}, {ks::function(10), 0x6B},
    {ks::function(11), 0x52}, {ks::function(12), 0x53}, {ks::function(13), 0x54}, {ks::function(14), 0x55},
    {ks::function(15), 0x56},  // vf·1 to vf·5
    {ks::kShiftL, 0x70}, {ks::kShiftR, 0x70},
    {ks::kControlL, 0x74}, {ks::kControlR, 0x74},
    {ks::kCapsLock, 0x71},
    {ks::kMetaL, 0x73}, {ks::kMetaR, 0x73}, {ks::kAltL, 0x73}, {ks::kAltR, 0x73},  // GRPH
    {ks::kDelete, 0x39},
};
static_assert(std::is_sorted(std::begin(kNamedKeys), std::end(kNamedKeys),
                             [](const auto& a, const auto& b) { return a.first < b.first; }));

// Keysyms of the keys no PC-9801 key stands for, which decide as the named ones do: none.
bool namesAKey(Keysym sym) { return sym >= 0xfd00 && sym <= 0xffff; }

// The places of a Japanese keyboard, each with the PC-9801 key there.
constexpr std::pair<Place, KeyCode> kPlaces[] = {
    {1, 0x00}, {2, 0x01}, {3, 0x02}, {4, 0x03}, {5, 0x04}, {6, 0x05}, {7, 0x06}, {8, 0x07}, {9, 0x08},
    {10, 0x09}, {11, 0x0A}, {place::kMinus, 0x0B}, {place::kEqual, 0x0C}, {place::kBackspace, 0x0E},
    {place::kTab, 0x0F}, {16, 0x10}, {17, 0x11}, {18, 0x12}, {19, 0x13}, {20, 0x14}, {21, 0x15}, {22, 0x16},
    {23, 0x17}, {24, 0x18}, {25, 0x19}, {place::kLeftBrace, 0x1A}, {place::kRightBrace, 0x1B},
    {place::kEnter, 0x1C}, {place::kLeftCtrl, 0x74}, {30, 0x1D}, {31, 0x1E}, {32, 0x1F}, {33, 0x20},
    {34, 0x21}, {35, 0x22}, {36, 0x23}, {37, 0x24}, {38, 0x25}, {place::kSemicolon, 0x26},
    {place::kApostrophe, 0x27}, {place::kLeftShift, 0x70}, {place::kBackslash, 0x28}, {44, 0x29},
    {45, 0x2A}, {46, 0x2B}, {47, 0x2C}, {48, 0x2D}, {49, 0x2E}, {50, 0x2F}, {place::kComma, 0x30},
    {place::kDot, 0x31}, {place::kSlash, 0x32}, {place::kRightShift, 0x70}, {place::kKpAsterisk, 0x45},
    {place::kLeftAlt, 0x73}, {place::kSpace, 0x34}, {place::kCapsLock, 0x71}, {59, 0x62}, {60, 0x63},
    {61, 0x64}, {62, 0x65}, {63, 0x66}, {64, 0x67}, {65, 0x68}, {66, 0x69}, {67, 0x6A}, {68, 0x6B},
    {place::kKp7, 0x42}, {place::kKp8, 0x43}, {place::kKp9, 0x44}, {place::kKpMinus, 0x40},
    {place::kKp4, 0x46}, {place::kKp5, 0x47}, {place::kKp6, 0x48}, {place::kKpPlus, 0x49},
    {place::kKp1, 0x4A}, {place::kKp2, 0x4B}, {place::kKp3, 0x4C}, {place::kKp0, 0x4E},
    {place::kKpDot, 0x50}, {place::kF11, 0x52}, {place::kF12, 0x53}, {place::kRo, kRo},
    {place::kHenkan, 0x35}, {place::kKatakanaHiragana, 0x72}, {place::kMuhenkan, 0x51},
    {place::kKpJpComma, 0x4F}, {place::kKpEnter, 0x1C}, {place::kRightCtrl, 0x74}, {place::kKpSlash, 0x41},
    {place::kSysRq, 0x61}, {place::kRightAlt, 0x73}, {place::kHome, 0x3E}, {place::kUp, 0x3A},
    {place::kPageUp, 0x37}, {place::kLeft, 0x3B}, {place::kRight, 0x3C}, {place::kEnd, 0x3F},
    {place::kDown, 0x3D}, {place::kPageDown, 0x36}, {place::kInsert, 0x38}, {place::kDelete, 0x39},
    {place::kKpEqual, 0x4D}, {place::kPause, 0x60}, {place::kKpComma, 0x4F}, {place::kYen, 0x0D},
    {183, 0x54}, {184, 0x55}, {185, 0x56},
};

class Pc98Keymap final : public Keymap {
 public:
  std::string_view name() const override { return "pc98"; }
  Pc98Keys pc98KeysFor(const HostKey& key, const HostKeyState&) const override { return Pc98Keys::of(code(key)); }

 private:
  static KeyCode code(const HostKey& key) {
    const Keysym sym = key.symbol;
    if (sym == kNoSymbol) return pc98KeyInPlace(key.place);
    // A Japanese layout gives the ro key a backslash too; its Shift gives `_`.
    if (sym == ks::kBackslash && (key.place == place::kRo || key.shiftedSymbol == ks::kUnderscore)) return kRo;
    if ((sym >= 0x20 && sym < 0x7F) || sym == ks::kYen) {
      if (const std::optional<KeyCode> code = unshiftedKeyFor(static_cast<char32_t>(sym))) return *code;
      // A sign no PC-9801 key types unshifted (another layout's, such as AZERTY's `&`): the
      // key that types it with SHIFT.
      const std::optional<JisKey> shifted = jisKeyFor(static_cast<char32_t>(sym));
      return shifted ? shifted->keyCode : kNone;
    }
    if (namesAKey(sym)) {
      const auto it = std::lower_bound(std::begin(kNamedKeys), std::end(kNamedKeys), sym,
                                       [](const auto& row, Keysym s) { return row.first < s; });
      return it != std::end(kNamedKeys) && it->first == sym ? it->second : kNone;
    }
    // Another script's letters, and Latin-1's other signs: the key in that place.
    return pc98KeyInPlace(key.place);
  }
};

}  // namespace

KeyCode pc98KeyInPlace(Place place) {
  for (const auto& [p, code] : kPlaces) {
    if (p == place) return code;
  }
  return kNone;
}

std::optional<Place> placeOfPc98Key(KeyCode code) {
  for (const auto& [p, c] : kPlaces) {
    if (c == code) return p;
  }
  return std::nullopt;
}

const Keymap& pc98Keymap() {
  static const Pc98Keymap keymap;
  return keymap;
}

}  // namespace tarv::keymap
