#include "host/keys/x11/x11_held_keys.h"

#include <algorithm>
#include <atomic>

#include "host/keys/held/held_key_log.h"
#include "host/keys/x11/x11_keysyms.h"

namespace tarv::host::x11 {

namespace {

std::atomic<bool> gDisplayLost{false};

// A protocol error (none of the calls made here should cause one) is not worth a message
// on the tool's screen, nor the end of the run, which is what Xlib's own handler does.
int ignoreError(Display*, void*) { return 0; }
int noteLostDisplay(Display*) {
  gDisplayLost.store(true);
  return 0;
}
// Instead of exit(): the run goes on without the display.
void stayAlive(Display*, void*) {}

}  // namespace

std::optional<std::string> reasonAgainstX11(const X11Surroundings& s, bool forced) {
  if (!s.display) return "DISPLAY is not set";
  if (forced || s.windowId) return std::nullopt;
  if (s.waylandDisplay) {
    return "the terminal names no X window (WINDOWID is not set) in a Wayland session, where X sees no keys "
           "typed into Wayland windows";
  }
  if (s.overSsh) {
    return "the terminal names no X window (WINDOWID is not set) and tarv is reached over ssh, so the display "
           "may not be where the keys are typed";
  }
  return std::nullopt;
}

KeycodeTable keycodeTableFrom(std::span<const KeySym> keysyms, int minKeycode, int perKeycode) {
  KeycodeTable table;
  table.fill(machine::key::kNone);
  if (perKeycode <= 0 || minKeycode < 0) return table;
  const auto per = static_cast<std::size_t>(perKeycode);
  for (std::size_t row = 0; row * per < keysyms.size(); ++row) {
    const std::size_t keycode = static_cast<std::size_t>(minKeycode) + row;
    if (keycode >= table.size()) break;
    const KeySym unshifted = keysyms[row * per];
    const KeySym shifted = per > 1 && row * per + 1 < keysyms.size() ? keysyms[row * per + 1] : 0;
    if (const auto code = pc98KeyForKeysyms(unshifted, shifted)) table[keycode] = *code;
  }
  return table;
}

std::uint8_t groupFromKeymap(const std::array<char, 32>& keymap, const KeycodeTable& table, int group) {
  std::uint8_t mask = 0;
  for (std::size_t keycode = 0; keycode < table.size(); ++keycode) {
    const machine::KeyCode code = table[keycode];
    if (code >= 0x80 || machine::groupOf(code) != group) continue;
    if (static_cast<unsigned char>(keymap[keycode / 8]) & (1u << (keycode % 8))) mask |= machine::bitOf(code);
  }
  return mask;
}

HeldKeyOffer X11HeldKeySource::open(const X11Surroundings& surroundings, bool forced,
                                    const machine::KeyboardSide& keyboard) {
  if (std::optional<std::string> against = reasonAgainstX11(surroundings, forced)) return {nullptr, *against};
  std::string why;
  std::unique_ptr<XlibCalls> xlib = loadXlib(why);
  if (!xlib) return {nullptr, why + " (libX11 1.7 or later is needed)"};
  const std::string shownDisplay = shownInLog(*surroundings.display);
  Display* display = xlib->openDisplay(surroundings.display->c_str());
  if (display == nullptr) return {nullptr, "cannot open display " + shownDisplay};
  xlib->setErrorHandler(ignoreError);
  xlib->setIOErrorHandler(noteLostDisplay);
  xlib->setIOErrorExitHandler(display, stayAlive, nullptr);

  KeycodeTable table;
  table.fill(machine::key::kNone);
  int minKeycode = 0, maxKeycode = 0, perKeycode = 0;
  xlib->displayKeycodes(display, &minKeycode, &maxKeycode);
  if (minKeycode >= 0 && maxKeycode <= 255 && minKeycode <= maxKeycode) {
    const int count = maxKeycode - minKeycode + 1;
    KeySym* keysyms =
        xlib->getKeyboardMapping(display, static_cast<unsigned char>(minKeycode), count, &perKeycode);
    if (keysyms != nullptr && perKeycode > 0) {
      table = keycodeTableFrom(
          std::span<const KeySym>(keysyms, static_cast<std::size_t>(count) * static_cast<std::size_t>(perKeycode)),
          minKeycode, perKeycode);
    }
    if (keysyms != nullptr) xlib->free(keysyms);
  }
  const auto mapped = std::count_if(table.begin(), table.end(), [](machine::KeyCode c) { return c < 0x80; });
  if (gDisplayLost.load() || mapped == 0) {
    if (!gDisplayLost.load()) xlib->closeDisplay(display);
    return {nullptr, "display " + shownDisplay + " gives no keyboard mapping"};
  }
  std::string how = surroundings.windowId ? "the terminal names its X window on display "
                                          : "tarv runs in the local X session of display ";
  how += shownDisplay + "; " + std::to_string(mapped) + " keycodes play PC-9801 keys";
  return {std::make_unique<X11HeldKeySource>(std::move(xlib), display, table, keyboard), how};
}

X11HeldKeySource::X11HeldKeySource(std::unique_ptr<XlibCalls> xlib, Display* display, const KeycodeTable& table,
                                   const machine::KeyboardSide& keyboard)
    : xlib_(std::move(xlib)), display_(display), table_(table), keyboard_(keyboard) {}

X11HeldKeySource::~X11HeldKeySource() {
  if (!gDisplayLost.load()) xlib_->closeDisplay(display_);
}

std::uint8_t X11HeldKeySource::senseGroup(int group) {
  const std::uint8_t proven = keyboard_.matrix().group(group);
  if (gDisplayLost.load()) return proven;
  std::array<char, 32> keymap{};
  xlib_->queryKeymap(display_, keymap.data());
  if (gDisplayLost.load()) return proven;
  return static_cast<std::uint8_t>(groupFromKeymap(keymap, table_, group) | proven);
}

}  // namespace tarv::host::x11
