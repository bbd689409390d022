// DOSBox-X, an SDL 2 build: each scancode is bound to mapper events (its defaults, or the
// player's mapper file, which replaces them all), and each event sends one PC-9801 key, nine
// of them by the layout it was told or found: JIS, or IBM (`auto` takes IBM exactly when the
// host's layout is `us`). On JIS the ` key (Hankaku/Zenkaku on a Japanese keyboard) sends
// ESC; on IBM, ro, XFER, NFER, HELP and COPY are sent by no key. The kana, vf and KP , events
// exist but no scancode is bound to them by default.

#include <algorithm>
#include <utility>

#include "encoding/ascii_case.h"
#include "keymap/emulator_keymaps.h"
#include "keymap/scancode_keymap.h"

namespace tarv::keymap {

namespace {

using machine::KeyCode;
constexpr KeyCode kNone = machine::key::kNone;

struct Event {
  std::string_view name;  // after "key_"
  KeyCode jis;
  KeyCode ibm;
};

// src/hardware/keyboard.cpp's PC-9801 table, by the mapper's event names.
constexpr Event kEvents[] = {
    {"esc", 0x00, 0x00}, {"1", 0x01, 0x01}, {"2", 0x02, 0x02}, {"3", 0x03, 0x03}, {"4", 0x04, 0x04},
    {"5", 0x05, 0x05}, {"6", 0x06, 0x06}, {"7", 0x07, 0x07}, {"8", 0x08, 0x08}, {"9", 0x09, 0x09},
    {"0", 0x0A, 0x0A}, {"minus", 0x0B, 0x0B}, {"equals", 0x0C, 0x0C}, {"caret", 0x0C, 0x0C},
    {"jp_yen", 0x0D, 0x0D}, {"bspace", 0x0E, 0x0E}, {"tab", 0x0F, 0x0F},
    {"q", 0x10, 0x10}, {"w", 0x11, 0x11}, {"e", 0x12, 0x12}, {"r", 0x13, 0x13}, {"t", 0x14, 0x14},
    {"y", 0x15, 0x15}, {"u", 0x16, 0x16}, {"i", 0x17, 0x17}, {"o", 0x18, 0x18}, {"p", 0x19, 0x19},
    {"atsign", 0x1A, 0x1A}, {"lbracket", 0x1A, 0x1B}, {"rbracket", 0x1B, 0x28}, {"enter", 0x1C, 0x1C},
    {"kp_enter", 0x1C, 0x1C}, {"a", 0x1D, 0x1D}, {"s", 0x1E, 0x1E}, {"d", 0x1F, 0x1F}, {"f", 0x20, 0x20},
    {"g", 0x21, 0x21}, {"h", 0x22, 0x22}, {"j", 0x23, 0x23}, {"k", 0x24, 0x24}, {"l", 0x25, 0x25},
    {"semicolon", 0x26, 0x26}, {"quote", 0x27, 0x27}, {"colon", 0x27, 0x27}, {"backslash", 0x28, 0x0D},
    {"z", 0x29, 0x29}, {"x", 0x2A, 0x2A}, {"c", 0x2B, 0x2B}, {"v", 0x2C, 0x2C}, {"b", 0x2D, 0x2D},
    {"n", 0x2E, 0x2E}, {"m", 0x2F, 0x2F}, {"comma", 0x30, 0x30}, {"period", 0x31, 0x31},
    {"slash", 0x32, 0x32}, {"jp_ro", 0x33, 0x33}, {"space", 0x34, 0x34}, {"xfer", 0x35, 0x35},
    {"pagedown", 0x36, 0x36}, {"pageup", 0x37, 0x37}, {"insert", 0x38, 0x38}, {"delete", 0x39, 0x39},
    {"up", 0x3A, 0x3A}, {"left", 0x3B, 0x3B}, {"right", 0x3C, 0x3C}, {"down", 0x3D, 0x3D},
    {"home", 0x3E, 0x3E}, {"help", 0x3F, 0x3F}, {"kp_minus", 0x40, 0x40}, {"kp_divide", 0x41, 0x41},
    {"kp_7", 0x42, 0x42}, {"kp_8", 0x43, 0x43}, {"kp_9", 0x44, 0x44}, {"kp_multiply", 0x45, 0x45},
    {"kp_4", 0x46, 0x46}, {"kp_5", 0x47, 0x47}, {"kp_6", 0x48, 0x48}, {"kp_plus", 0x49, 0x49},
    {"kp_1", 0x4A, 0x4A}, {"kp_2", 0x4B, 0x4B}, {"kp_3", 0x4C, 0x4C}, {"kp_equals", 0x4D, 0x4D},
    {"kp_0", 0x4E, 0x4E}, {"kp_comma", 0x4F, 0x4F}, {"kp_period", 0x50, 0x50}, {"nfer", 0x51, 0x51},
    {"vf1", 0x52, 0x52}, {"vf2", 0x53, 0x53}, {"vf3", 0x54, 0x54}, {"vf4", 0x55, 0x55}, {"vf5", 0x56, 0x56},
    {"stop", 0x60, 0x60}, {"copy", 0x61, 0x61},
    {"f1", 0x62, 0x62}, {"f2", 0x63, 0x63}, {"f3", 0x64, 0x64}, {"f4", 0x65, 0x65}, {"f5", 0x66, 0x66},
    {"f6", 0x67, 0x67}, {"f7", 0x68, 0x68}, {"f8", 0x69, 0x69}, {"f9", 0x6A, 0x6A}, {"f10", 0x6B, 0x6B},
    {"lshift", 0x70, 0x70}, {"rshift", 0x70, 0x70}, {"capslock", 0x71, 0x71}, {"kana", 0x72, 0x72},
    {"lalt", 0x73, 0x73}, {"ralt", 0x73, 0x73}, {"lctrl", 0x74, 0x74}, {"rctrl", 0x74, 0x74},
    {"grave", 0x00, 0x1A},  // JIS: the case sends nothing but ESC's 0; IBM reuses @
    {"pause", 0x60, 0x60},  // STOP
    {"jp_bckslash", 0x33, kNone}, {"jp_henkan", 0x35, kNone}, {"end", 0x3F, kNone},
    {"jp_muhenkan", 0x51, kNone}, {"printscreen", 0x61, kNone},
};

// DOSBox-X's default SDL 2 bindings (src/gui/sdl_mapper.cpp), events that send a key only.
constexpr std::pair<std::string_view, SdlScancode> kDefaultBinds[] = {
    {"f1", 58}, {"f2", 59}, {"f3", 60}, {"f4", 61}, {"f5", 62}, {"f6", 63}, {"f7", 64}, {"f8", 65},
    {"f9", 66}, {"f10", 67},
    {"1", 30}, {"2", 31}, {"3", 32}, {"4", 33}, {"5", 34}, {"6", 35}, {"7", 36}, {"8", 37}, {"9", 38}, {"0", 39},
    {"a", 4}, {"b", 5}, {"c", 6}, {"d", 7}, {"e", 8}, {"f", 9}, {"g", 10}, {"h", 11}, {"i", 12}, {"j", 13},
    {"k", 14}, {"l", 15}, {"m", 16}, {"n", 17}, {"o", 18}, {"p", 19}, {"q", 20}, {"r", 21}, {"s", 22},
    {"t", 23}, {"u", 24}, {"v", 25}, {"w", 26}, {"x", 27}, {"y", 28}, {"z", 29},
    {"space", sdl::kSpace}, {"esc", sdl::kEscape}, {"equals", sdl::kEquals}, {"grave", sdl::kGrave},
    {"tab", sdl::kTab}, {"enter", sdl::kReturn}, {"bspace", sdl::kBackspace},
    {"lbracket", sdl::kLeftBracket}, {"rbracket", sdl::kRightBracket}, {"minus", sdl::kMinus},
    {"capslock", sdl::kCapsLock}, {"semicolon", sdl::kSemicolon}, {"quote", sdl::kApostrophe},
    {"backslash", sdl::kBackslash}, {"lshift", sdl::kLShift}, {"rshift", sdl::kRShift}, {"lalt", sdl::kLAlt},
    {"ralt", sdl::kRAlt}, {"lctrl", sdl::kLCtrl}, {"rctrl", sdl::kRCtrl}, {"comma", sdl::kComma},
    {"period", sdl::kPeriod}, {"slash", sdl::kSlash}, {"printscreen", sdl::kPrintScreen},
    {"pause", sdl::kPause}, {"pagedown", sdl::kPageDown}, {"pageup", sdl::kPageUp}, {"insert", sdl::kInsert},
    {"home", sdl::kHome}, {"delete", sdl::kDelete}, {"end", sdl::kEnd}, {"up", sdl::kUp}, {"left", sdl::kLeft},
    {"down", sdl::kDown}, {"right", sdl::kRight},
    {"kp_0", 98}, {"kp_1", 89}, {"kp_2", 90}, {"kp_3", 91}, {"kp_4", 92}, {"kp_5", 93}, {"kp_6", 94},
    {"kp_7", 95}, {"kp_8", 96}, {"kp_9", 97}, {"kp_divide", sdl::kKpDivide}, {"kp_multiply", sdl::kKpMultiply},
    {"kp_minus", sdl::kKpMinus}, {"kp_plus", sdl::kKpPlus}, {"kp_period", sdl::kKpPeriod},
    {"kp_enter", sdl::kKpEnter}, {"kp_equals", sdl::kKpEquals}, {"kp_comma", sdl::kKpComma},
    {"jp_bckslash", sdl::kInternational1}, {"jp_yen", sdl::kInternational3},
    {"jp_muhenkan", sdl::kInternational5}, {"jp_henkan", sdl::kInternational4},
};

}  // namespace

KeyCode dosboxXEventKey(std::string_view event, bool ibmLayout) {
  constexpr std::string_view kPrefix = "key_";
  if (event.size() <= kPrefix.size() || !encoding::startsWithIgnoringAsciiCase(event, kPrefix)) return kNone;
  event.remove_prefix(kPrefix.size());
  for (const Event& e : kEvents) {
    if (encoding::equalIgnoringAsciiCase(e.name, event)) return ibmLayout ? e.ibm : e.jis;
  }
  return kNone;
}

std::unique_ptr<Keymap> makeDosboxXKeymap(const DosboxXSettings& settings) {
  auto keymap = std::make_unique<ScancodeKeymap>("dosbox-x");
  if (settings.mapper) {
    for (const DosboxXBinding& binding : *settings.mapper) {
      const KeyCode code = dosboxXEventKey(binding.event, settings.ibmLayout);
      for (const SdlScancode scancode : binding.scancodes) keymap->add(scancode, code);
    }
    return keymap;
  }
  for (const auto& [event, scancode] : kDefaultBinds) {
    keymap->add(scancode, dosboxXEventKey(std::string("key_").append(event), settings.ibmLayout));
  }
  return keymap;
}

}  // namespace tarv::keymap
