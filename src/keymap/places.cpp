#include "keymap/places.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace tarv::keymap {

namespace {

// The labels of the main block's keys are a US keyboard's legends; a layout names them by
// what they type (host_layout.h).
constexpr PlaceName kPlaces[] = {
    {1, "KEY_ESC", "Esc"},
    {2, "KEY_1", "1"},
    {3, "KEY_2", "2"},
    {4, "KEY_3", "3"},
    {5, "KEY_4", "4"},
    {6, "KEY_5", "5"},
    {7, "KEY_6", "6"},
    {8, "KEY_7", "7"},
    {9, "KEY_8", "8"},
    {10, "KEY_9", "9"},
    {11, "KEY_0", "0"},
    {12, "KEY_MINUS", "-"},
    {13, "KEY_EQUAL", "="},
    {14, "KEY_BACKSPACE", "Backspace"},
    {15, "KEY_TAB", "Tab"},
    {16, "KEY_Q", "Q"},
    {17, "KEY_W", "W"},
    {18, "KEY_E", "E"},
    {19, "KEY_R", "R"},
    {20, "KEY_T", "T"},
    {21, "KEY_Y", "Y"},
    {22, "KEY_U", "U"},
    {23, "KEY_I", "I"},
    {24, "KEY_O", "O"},
    {25, "KEY_P", "P"},
    {26, "KEY_LEFTBRACE", "["},
    {27, "KEY_RIGHTBRACE", "]"},
    {28, "KEY_ENTER", "Enter"},
    {29, "KEY_LEFTCTRL", "Left Ctrl"},
    {30, "KEY_A", "A"},
    {31, "KEY_S", "S"},
    {32, "KEY_D", "D"},
    {33, "KEY_F", "F"},
    {34, "KEY_G", "G"},
    {35, "KEY_H", "H"},
    {36, "KEY_J", "J"},
    {37, "KEY_K", "K"},
    {38, "KEY_L", "L"},
    {39, "KEY_SEMICOLON", ";"},
    {40, "KEY_APOSTROPHE", "'"},
    {41, "KEY_GRAVE", "`"},
    {42, "KEY_LEFTSHIFT", "Left Shift"},
    {43, "KEY_BACKSLASH", "\\"},
    {44, "KEY_Z", "Z"},
    {45, "KEY_X", "X"},
    {46, "KEY_C", "C"},
    {47, "KEY_V", "V"},
    {48, "KEY_B", "B"},
    {49, "KEY_N", "N"},
    {50, "KEY_M", "M"},
    {51, "KEY_COMMA", ","},
    {52, "KEY_DOT", "."},
    {53, "KEY_SLASH", "/"},
    {54, "KEY_RIGHTSHIFT", "Right Shift"},
    {55, "KEY_KPASTERISK", "KP *"},
    {56, "KEY_LEFTALT", "Left Alt"},
    {57, "KEY_SPACE", "Space"},
    {58, "KEY_CAPSLOCK", "Caps Lock"},
    {59, "KEY_F1", "F1"},
    {60, "KEY_F2", "F2"},
    {61, "KEY_F3", "F3"},
    {62, "KEY_F4", "F4"},
    {63, "KEY_F5", "F5"},
    {64, "KEY_F6", "F6"},
    {65, "KEY_F7", "F7"},
    {66, "KEY_F8", "F8"},
    {67, "KEY_F9", "F9"},
    {68, "KEY_F10", "F10"},
    {69, "KEY_NUMLOCK", "Num Lock"},
    {70, "KEY_SCROLLLOCK", "Scroll Lock"},
    {71, "KEY_KP7", "KP 7"},
    {72, "KEY_KP8", "KP 8"},
    {73, "KEY_KP9", "KP 9"},
    {74, "KEY_KPMINUS", "KP -"},
    {75, "KEY_KP4", "KP 4"},
    {76, "KEY_KP5", "KP 5"},
    {77, "KEY_KP6", "KP 6"},
    {78, "KEY_KPPLUS", "KP +"},
    {79, "KEY_KP1", "KP 1"},
    {80, "KEY_KP2", "KP 2"},
    {81, "KEY_KP3", "KP 3"},
    {82, "KEY_KP0", "KP 0"},
    {83, "KEY_KPDOT", "KP ."},
    {85, "KEY_ZENKAKUHANKAKU", "Zenkaku/Hankaku"},
    {86, "KEY_102ND", "the key left of Z"},
    {87, "KEY_F11", "F11"},
    {88, "KEY_F12", "F12"},
    {89, "KEY_RO", "Ro"},
    {90, "KEY_KATAKANA", "Katakana"},
    {91, "KEY_HIRAGANA", "Hiragana"},
    {92, "KEY_HENKAN", "Henkan"},
    {93, "KEY_KATAKANAHIRAGANA", "Katakana/Hiragana"},
    {94, "KEY_MUHENKAN", "Muhenkan"},
    {95, "KEY_KPJPCOMMA", "KP JP ,"},
    {96, "KEY_KPENTER", "KP Enter"},
    {97, "KEY_RIGHTCTRL", "Right Ctrl"},
    {98, "KEY_KPSLASH", "KP /"},
    {99, "KEY_SYSRQ", "Print Screen"},
    {100, "KEY_RIGHTALT", "Right Alt"},
    {102, "KEY_HOME", "Home"},
    {103, "KEY_UP", "Up"},
    {104, "KEY_PAGEUP", "Page Up"},
    {105, "KEY_LEFT", "Left"},
    {106, "KEY_RIGHT", "Right"},
    {107, "KEY_END", "End"},
    {108, "KEY_DOWN", "Down"},
    {109, "KEY_PAGEDOWN", "Page Down"},
    {110, "KEY_INSERT", "Insert"},
    {111, "KEY_DELETE", "Delete"},
    {117, "KEY_KPEQUAL", "KP ="},
    {119, "KEY_PAUSE", "Pause"},
    {121, "KEY_KPCOMMA", "KP ,"},
    {122, "KEY_HANGEUL", "Hangul"},
    {123, "KEY_HANJA", "Hanja"},
    {124, "KEY_YEN", "Yen"},
    {125, "KEY_LEFTMETA", "Left Super"},
    {126, "KEY_RIGHTMETA", "Right Super"},
    {127, "KEY_COMPOSE", "Menu"},
    {183, "KEY_F13", "F13"},
    {184, "KEY_F14", "F14"},
    {185, "KEY_F15", "F15"},
    {186, "KEY_F16", "F16"},
    {187, "KEY_F17", "F17"},
    {188, "KEY_F18", "F18"},
    {189, "KEY_F19", "F19"},
    {190, "KEY_F20", "F20"},
};

}  // namespace

const PlaceName* findPlaceName(Place place) {
  const auto it = std::lower_bound(std::begin(kPlaces), std::end(kPlaces), place,
                                   [](const PlaceName& row, Place p) { return row.place < p; });
  return it != std::end(kPlaces) && it->place == place ? &*it : nullptr;
}

std::string placeName(Place place) {
  if (const PlaceName* row = findPlaceName(place)) return std::string(row->name);
  return "key " + std::to_string(place);
}

bool isKeypadPlace(Place place) {
  switch (place) {
    case place::kKpAsterisk: case place::kKpMinus: case place::kKpPlus: case place::kKpDot:
    case place::kKpJpComma: case place::kKpEnter: case place::kKpSlash: case place::kKpEqual:
    case place::kKpComma:
      return true;
    default: return place >= place::kKp7 && place <= place::kKp0;
  }
}

}  // namespace tarv::keymap
