#include "host/keys/x11/x11_held_keys.h"

#include <atomic>

#include "host/keys/held/held_key_log.h"

namespace tarv::host::keys::x11 {

namespace {

// Global because Xlib hands its I/O error handler nothing but the Display. Nothing here sets it
// back to false, so a loss holds for the rest of the process.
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

// What X holds, and the key the bytes prove where no key X holds sent them.
std::uint8_t sensedGroup(const X11Keymap& x, const KeymapBits& keymap, const machine::KeyMatrix& bytes, int group) {
  return held::groupWithStandIns(
      x.held(keymap), bytes, group, [&](const held::TypedKey& key) { return x.sentByHeldKey(key, keymap); },
      [&](const held::TypedKey& key) { return x.standInFor(key); });
}

}  // namespace

std::optional<std::string> reasonAgainstX11(const held::X11Surroundings& s, bool forced) {
  if (!s.display) return "DISPLAY is not set";
  // Forcing waives the doubts below but not the missing display above, since open dereferences the
  // display name once this returns nothing.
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

std::optional<KeymapBits> X11Connection::heldKeycodes() const {
  if (gDisplayLost.load()) return std::nullopt;
  KeymapBits keymap{};
  xlib->queryKeymap(display, keymap.data());
  if (gDisplayLost.load()) return std::nullopt;
  return keymap;
}

void X11Connection::close() {
  if (xlib && display != nullptr && !gDisplayLost.load()) xlib->closeDisplay(display);
  display = nullptr;
}

std::variant<X11Connection, std::string> connectX11(const held::X11Surroundings& surroundings, bool forced,
                                                   const keymap::Keymap& keys) {
  if (std::optional<std::string> against = reasonAgainstX11(surroundings, forced)) return *against;
  std::string why;
  std::unique_ptr<XlibCalls> xlib = loadXlib(why);
  if (!xlib) return why + " (libX11 1.7 or later is needed)";
  const std::string shownDisplay = held::shownInLog(*surroundings.display);
  Display* display = xlib->openDisplay(surroundings.display->c_str());
  if (display == nullptr) return "cannot open display " + shownDisplay;
  xlib->setErrorHandler(ignoreError);
  xlib->setIOErrorHandler(noteLostDisplay);
  xlib->setIOErrorExitHandler(display, stayAlive, nullptr);

  X11Keymap keymap(keys);
  int minKeycode = 0, maxKeycode = 0, perKeycode = 0;
  xlib->displayKeycodes(display, &minKeycode, &maxKeycode);
  if (minKeycode >= 0 && maxKeycode <= 255 && minKeycode <= maxKeycode) {
    const int count = maxKeycode - minKeycode + 1;
    KeySym* keysyms =
        xlib->getKeyboardMapping(display, static_cast<unsigned char>(minKeycode), count, &perKeycode);
    if (keysyms != nullptr && perKeycode > 0) {
      keymap = X11Keymap(
          std::span<const KeySym>(keysyms, static_cast<std::size_t>(count) * static_cast<std::size_t>(perKeycode)),
          minKeycode, perKeycode, keys);
    }
    if (keysyms != nullptr) xlib->free(keysyms);
  }
  const int mapped = keymap.mappedKeycodes();
  if (gDisplayLost.load() || mapped == 0) {
    if (!gDisplayLost.load()) xlib->closeDisplay(display);
    return "display " + shownDisplay + " gives no keyboard mapping";
  }
  std::string how = surroundings.windowId ? "the terminal names its X window on display "
                                          : "tarv runs in the local X session of display ";
  how += shownDisplay + "; " + std::to_string(mapped) + " keycodes play PC-9801 keys (" + std::string(keys.name()) + ")";
  return X11Connection{std::move(xlib), display, keymap, how};
}

held::HeldKeyOffer X11HeldKeySource::open(const held::X11Surroundings& surroundings, bool forced,
                                          const machine::KeyboardSide& keyboard, const keymap::Keymap& keys) {
  std::variant<X11Connection, std::string> connected = connectX11(surroundings, forced, keys);
  if (const std::string* why = std::get_if<std::string>(&connected)) return {nullptr, *why};
  X11Connection& connection = std::get<X11Connection>(connected);
  std::string how = connection.how;
  return {std::make_unique<X11HeldKeySource>(std::move(connection), keyboard), how};
}

X11HeldKeySource::X11HeldKeySource(X11Connection connection, const machine::KeyboardSide& keyboard)
    : x_(std::move(connection)), layout_(x_.keymap.layout()), keyboard_(keyboard) {}

X11HeldKeySource::~X11HeldKeySource() { x_.close(); }

std::uint8_t X11HeldKeySource::senseGroup(int group) {
  const machine::KeyMatrix& bytes = keyboard_.matrix();
  const std::optional<KeymapBits> held = x_.xlib ? x_.heldKeycodes() : std::nullopt;
  // Without the display the terminal's bytes are all there is: each key stands in, and the
  // modifiers they prove are held.
  if (!held) {
    const std::uint8_t modifiers = group == machine::groupOf(machine::key::kShift) ? bytes.group(group) : 0;
    return modifiers | sensedGroup(x_.keymap, KeymapBits{}, bytes, group);
  }
  return sensedGroup(x_.keymap, *held, bytes, group);
}

}  // namespace tarv::host::keys::x11
