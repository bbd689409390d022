#include "keymap/host_layout.h"

#include <vector>

#include "encoding/ascii_case.h"
#include "keymap/keysyms.h"
#include "keymap/places.h"

namespace tarv::keymap {

namespace {

namespace ks = keysym;

// The keys outside the main block's signs and letters, alike on both layouts.
constexpr LayoutKey kCommonKeys[] = {
    {place::kEsc, ks::kEscape, 0},
    {place::kBackspace, ks::kBackSpace, ks::kBackSpace},
    {place::kTab, ks::kTab, ks::kIsoLeftTab},
    {place::kEnter, ks::kReturn, 0},
    {place::kLeftCtrl, ks::kControlL, 0},
    {place::kLeftShift, ks::kShiftL, 0},
    {place::kRightShift, ks::kShiftR, 0},
    {place::kKpAsterisk, ks::kKpMultiply, ks::kKpMultiply},
    {place::kLeftAlt, ks::kAltL, ks::kMetaL},
    {place::kSpace, ks::kSpace, 0},
    {place::kCapsLock, ks::kCapsLock, 0},
    // The function keys name themselves at both levels.
    {59, ks::function(1), ks::function(1)}, {60, ks::function(2), ks::function(2)},
    {61, ks::function(3), ks::function(3)}, {62, ks::function(4), ks::function(4)},
    {63, ks::function(5), ks::function(5)}, {64, ks::function(6), ks::function(6)},
    {65, ks::function(7), ks::function(7)}, {66, ks::function(8), ks::function(8)},
    {67, ks::function(9), ks::function(9)}, {68, ks::function(10), ks::function(10)},
    {place::kNumLock, ks::kNumLock, 0},
    {place::kScrollLock, ks::kScrollLock, 0},
    {place::kKp7, ks::kKpHome, ks::keypadDigit(7)},
    {place::kKp8, ks::kKpUp, ks::keypadDigit(8)},
    {place::kKp9, ks::kKpPrior, ks::keypadDigit(9)},
    {place::kKpMinus, ks::kKpSubtract, ks::kKpSubtract},
    {place::kKp4, ks::kKpLeft, ks::keypadDigit(4)},
    {place::kKp5, ks::kKpBegin, ks::keypadDigit(5)},
    {place::kKp6, ks::kKpRight, ks::keypadDigit(6)},
    {place::kKpPlus, ks::kKpAdd, ks::kKpAdd},
    {place::kKp1, ks::kKpEnd, ks::keypadDigit(1)},
    {place::kKp2, ks::kKpDown, ks::keypadDigit(2)},
    {place::kKp3, ks::kKpNext, ks::keypadDigit(3)},
    {place::kKp0, ks::kKpInsert, ks::keypadDigit(0)},
    {place::kKpDot, ks::kKpDelete, ks::kKpDecimal},
    {place::kF11, ks::function(11), ks::function(11)},
    {place::kF12, ks::function(12), ks::function(12)},
    {place::kKatakana, ks::kKatakana, 0},
    {place::kHiragana, ks::kHiragana, 0},
    {place::kHenkan, ks::kHenkanMode, 0},
    {place::kKatakanaHiragana, ks::kHiraganaKatakana, 0},
    {place::kMuhenkan, ks::kMuhenkan, 0},
    {place::kKpEnter, ks::kKpEnter, 0},
    {place::kRightCtrl, ks::kControlR, 0},
    {place::kKpSlash, ks::kKpDivide, ks::kKpDivide},
    {place::kSysRq, ks::kPrint, ks::kSysReq},
    {place::kRightAlt, ks::kAltR, ks::kMetaR},
    {place::kHome, ks::kHome, 0},
    {place::kUp, ks::kUp, 0},
    {place::kPageUp, ks::kPrior, 0},
    {place::kLeft, ks::kLeft, 0},
    {place::kRight, ks::kRight, 0},
    {place::kEnd, ks::kEnd, 0},
    {place::kDown, ks::kDown, 0},
    {place::kPageDown, ks::kNext, 0},
    {place::kInsert, ks::kInsert, 0},
    {place::kDelete, ks::kDelete, 0},
    {place::kKpEqual, ks::kKpEqual, 0},
    {place::kPause, ks::kPause, ks::kBreak},
    {place::kKpComma, ks::kKpDecimal, ks::kKpDecimal},  // X gives the keypad's comma key a decimal point
    {place::kLeftMeta, ks::kSuperL, 0},
    {place::kRightMeta, ks::kSuperR, 0},
    {place::kCompose, ks::kMenu, 0},
    // X's evdev rules give F13 to F20 the XF86 keysyms of launcher keys, not function keys:
    // XF86Tools, XF86Launch5 to XF86Launch9, then (F19 has none) XF86AudioMicMute.
    {183, 0x1008ff81, 0}, {184, 0x1008ff45, 0}, {185, 0x1008ff46, 0}, {186, 0x1008ff47, 0},
    {187, 0x1008ff48, 0}, {188, 0x1008ff49, 0}, {190, 0x1008ffb2, 0},
};

// The letters, alike on both layouts: Q to P, A to L, Z to M by place.
void addLetters(std::vector<LayoutKey>& keys) {
  constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  constexpr Place kFirst[] = {place::kQ, place::kA, place::kZ};
  for (int row = 0; row < 3; ++row) {
    for (std::size_t i = 0; i < kRows[row].size(); ++i) {
      const auto c = static_cast<Keysym>(kRows[row][i]);
      keys.push_back({static_cast<Place>(kFirst[row] + i), c, encoding::asciiUpper(c)});
    }
  }
}

// X's `us` layout, as xkeyboard-config gives it on a pc105 keyboard.
constexpr LayoutKey kUsSigns[] = {
    {place::kGrave, '`', '~'},
    {2, '1', '!'}, {3, '2', '@'}, {4, '3', '#'}, {5, '4', '$'}, {6, '5', '%'},
    {7, '6', '^'}, {8, '7', '&'}, {9, '8', '*'}, {10, '9', '('}, {11, '0', ')'},
    {place::kMinus, '-', '_'},
    {place::kEqual, '=', '+'},
    {place::kLeftBrace, '[', '{'},
    {place::kRightBrace, ']', '}'},
    {place::kBackslash, '\\', '|'},
    {place::kSemicolon, ';', ':'},
    {place::kApostrophe, '\'', '"'},
    {place::kComma, ',', '<'},
    {place::kDot, '.', '>'},
    {place::kSlash, '/', '?'},
    {place::k102nd, '<', '>'},
};

// X's `jp` layout (its default, 106), on a Japanese keyboard: the signs where the PC-9801
// has them, the ro and ¥ keys both typing a backslash unshifted.
constexpr LayoutKey kJpSigns[] = {
    {place::kGrave, ks::kZenkakuHankaku, ks::kKanji},  // the Hankaku/Zenkaku key
    {2, '1', '!'}, {3, '2', '"'}, {4, '3', '#'}, {5, '4', '$'}, {6, '5', '%'},
    {7, '6', '&'}, {8, '7', '\''}, {9, '8', '('}, {10, '9', ')'}, {11, '0', '~'},
    {place::kMinus, '-', '='},
    {place::kEqual, '^', '~'},
    {place::kYen, '\\', '|'},
    {place::kLeftBrace, '@', '`'},
    {place::kRightBrace, '[', '{'},
    {place::kCapsLock, ks::kEisuToggle, ks::kCapsLock},
    {place::kSemicolon, ';', '+'},
    {place::kApostrophe, ':', '*'},
    {place::kBackslash, ']', '}'},
    {place::kComma, ',', '<'},
    {place::kDot, '.', '>'},
    {place::kSlash, '/', '?'},
    {place::kRo, '\\', '_'},
    {place::k102nd, '<', '>'},
    {place::kHenkan, ks::kHenkanMode, 0},
    {place::kKatakanaHiragana, ks::kHiraganaKatakana, ks::kRomaji},
    {place::kSysRq, ks::kPrint, ks::kExecute},
};

std::vector<LayoutKey> layoutKeys(std::span<const LayoutKey> signs) {
  std::vector<LayoutKey> keys(std::begin(kCommonKeys), std::end(kCommonKeys));
  addLetters(keys);
  keys.insert(keys.end(), signs.begin(), signs.end());
  return keys;
}

}  // namespace

HostLayout::HostLayout(std::string_view name, std::span<const LayoutKey> keys) : name_(name) {
  for (const LayoutKey& key : keys) {
    if (key.place == kUnknownPlace || key.place >= kPlaceCount) continue;
    symbols_[key.place] = {key.symbol, key.shiftedSymbol};
  }
  for (std::size_t p = 0; p < kPlaceCount; ++p) {
    if (symbols_[p][0] != kNoSymbol || symbols_[p][1] != kNoSymbol) places_[placeCount_++] = static_cast<Place>(p);
  }
  indexLatin1();
}

std::optional<TypedOn> HostLayout::keyTyping(char32_t c) const {
  const std::optional<Keysym> sym = keysym::ofCharacter(c);
  if (!sym) return std::nullopt;
  if (*sym < latin1_.size()) {
    const Typed& typed = latin1_[*sym];
    if (typed.place == kUnknownPlace) return std::nullopt;
    return TypedOn{keyAt(typed.place), typed.shifted};
  }
  return search(*sym);
}

// The lowest place that types `sym` unshifted, else the lowest with Shift. A backslash is
// the ¥ key's where the layout has one: the PC-9801 shows 0x5C as ¥, and a Japanese layout's
// ro key, which types one too, is the key of `_`. The keypad types digits and signs too, but
// a character typed is the main key's; and the key left of Z, which keyboards for the US
// lack, types its signs only where no other key does.
std::optional<TypedOn> HostLayout::search(Keysym sym) const {
  for (std::size_t level = 0; level < 2; ++level) {
    if (level == 0 && symbols_[place::kYen][0] == sym) return TypedOn{keyAt(place::kYen), false};
    for (std::size_t i = 0; i < placeCount_; ++i) {
      const Place p = places_[i];
      if (isKeypadPlace(p) || p == place::k102nd) continue;
      if (symbols_[p][level] == sym) return TypedOn{keyAt(p), level == 1};
    }
  }
  for (std::size_t level = 0; level < 2; ++level) {
    if (symbols_[place::k102nd][level] == sym) return TypedOn{keyAt(place::k102nd), level == 1};
  }
  return std::nullopt;
}

// The search above for every Latin-1 symbol at once: each takes the first key that types it
// in the search's order.
void HostLayout::indexLatin1() {
  const auto take = [&](Place p, std::size_t level) {
    const Keysym sym = symbols_[p][level];
    if (sym == kNoSymbol || sym >= latin1_.size() || latin1_[sym].place != kUnknownPlace) return;
    latin1_[sym] = Typed{p, level == 1};
  };
  for (std::size_t level = 0; level < 2; ++level) {
    if (level == 0) take(place::kYen, 0);
    for (std::size_t i = 0; i < placeCount_; ++i) {
      if (!isKeypadPlace(places_[i]) && places_[i] != place::k102nd) take(places_[i], level);
    }
  }
  take(place::k102nd, 0);
  take(place::k102nd, 1);
}

const HostLayout& usLayout() {
  static const HostLayout layout("us", layoutKeys(kUsSigns));
  return layout;
}

const HostLayout& jpLayout() {
  static const HostLayout layout("jp", layoutKeys(kJpSigns));
  return layout;
}

const HostLayout* builtInLayout(std::string_view name) {
  if (name == "us") return &usLayout();
  if (name == "jp") return &jpLayout();
  return nullptr;
}

}  // namespace tarv::keymap
