#include "keymap/sdl_scancodes.h"

#include <utility>

#include "keymap/places.h"

namespace tarv::keymap {

namespace {

// Places and their scancodes, the main block's letters and digits aside (below).
constexpr std::pair<Place, SdlScancode> kScancodes[] = {
    {place::kEsc, sdl::kEscape},
    {place::kMinus, sdl::kMinus},
    {place::kEqual, sdl::kEquals},
    {place::kBackspace, sdl::kBackspace},
    {place::kTab, sdl::kTab},
    {place::kLeftBrace, sdl::kLeftBracket},
    {place::kRightBrace, sdl::kRightBracket},
    {place::kEnter, sdl::kReturn},
    {place::kLeftCtrl, sdl::kLCtrl},
    {place::kSemicolon, sdl::kSemicolon},
    {place::kApostrophe, sdl::kApostrophe},
    {place::kGrave, sdl::kGrave},
    {place::kLeftShift, sdl::kLShift},
    {place::kBackslash, sdl::kBackslash},
    {place::kComma, sdl::kComma},
    {place::kDot, sdl::kPeriod},
    {place::kSlash, sdl::kSlash},
    {place::kRightShift, sdl::kRShift},
    {place::kKpAsterisk, sdl::kKpMultiply},
    {place::kLeftAlt, sdl::kLAlt},
    {place::kSpace, sdl::kSpace},
    {place::kCapsLock, sdl::kCapsLock},
    {place::kNumLock, sdl::kNumLockClear},
    {place::kScrollLock, sdl::kScrollLock},
    {place::kKp7, 95}, {place::kKp8, 96}, {place::kKp9, 97},
    {place::kKpMinus, sdl::kKpMinus},
    {place::kKp4, 92}, {place::kKp5, 93}, {place::kKp6, 94},
    {place::kKpPlus, sdl::kKpPlus},
    {place::kKp1, 89}, {place::kKp2, 90}, {place::kKp3, 91}, {place::kKp0, 98},
    {place::kKpDot, sdl::kKpPeriod},
    {place::kZenkakuHankaku, sdl::kMode},
    {place::k102nd, sdl::kNonUsBackslash},
    {place::kF11, 68},
    {place::kF12, 69},
    {place::kRo, sdl::kInternational1},
    {place::kKatakana, sdl::kLang3},
    {place::kHiragana, sdl::kLang4},
    {place::kHenkan, sdl::kInternational4},
    {place::kKatakanaHiragana, sdl::kInternational2},
    {place::kMuhenkan, sdl::kInternational5},
    {place::kKpEnter, sdl::kKpEnter},
    {place::kRightCtrl, sdl::kRCtrl},
    {place::kKpSlash, sdl::kKpDivide},
    {place::kSysRq, sdl::kPrintScreen},
    {place::kRightAlt, sdl::kRAlt},
    {place::kHome, sdl::kHome},
    {place::kUp, sdl::kUp},
    {place::kPageUp, sdl::kPageUp},
    {place::kLeft, sdl::kLeft},
    {place::kRight, sdl::kRight},
    {place::kEnd, sdl::kEnd},
    {place::kDown, sdl::kDown},
    {place::kPageDown, sdl::kPageDown},
    {place::kInsert, sdl::kInsert},
    {place::kDelete, sdl::kDelete},
    {place::kKpEqual, sdl::kKpEquals},
    {place::kPause, sdl::kPause},
    {place::kKpComma, sdl::kKpPeriod},
    {place::kHangeul, sdl::kLang1},
    {place::kHanja, sdl::kLang2},
    {place::kYen, sdl::kInternational3},
    {place::kLeftMeta, sdl::kLGui},
    {place::kRightMeta, sdl::kRGui},
    {place::kCompose, sdl::kMenu},
};

// The letters by place (KEY_Q..P, KEY_A..L, KEY_Z..M) and their usages (A is 4).
constexpr std::string_view kLetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr Place kLetterRowStarts[] = {place::kQ, place::kA, place::kZ};

}  // namespace

SdlScancode sdlScancodeOf(Place place) {
  if (place >= place::k1 && place <= place::k0) return static_cast<SdlScancode>(sdl::k1 + (place - place::k1));
  if (place >= place::kF1 && place <= place::kF10) return static_cast<SdlScancode>(sdl::kF1 + (place - place::kF1));
  if (place >= place::kF13 && place <= place::kF24) return static_cast<SdlScancode>(sdl::kF13 + (place - place::kF13));
  for (int row = 0; row < 3; ++row) {
    const Place first = kLetterRowStarts[row];
    if (place >= first && place < first + kLetterRows[row].size()) {
      return static_cast<SdlScancode>(sdl::kA + (kLetterRows[row][place - first] - 'a'));
    }
  }
  for (const auto& [p, scancode] : kScancodes) {
    if (p == place) return scancode;
  }
  return kSdlUnknown;
}

}  // namespace tarv::keymap
