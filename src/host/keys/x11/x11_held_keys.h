#pragma once
// Held keys from the X server: the keyboard state it keeps (XQueryKeymap), read at the
// moment of sensing, each X keycode played through the run's keymap as the host key it is
// (its place and keysyms, x11_keymap.h). Used when the terminal is an X client on the display
// tarv can open. X's layout is the layout the terminal's bytes are read on too.
//
// X sees the real keyboard, so two keys held together and the modifier keys alone sense as
// on a PC-9801, and only what X holds counts: a modifier only while it is down, the key X
// names for a key it holds (x11_keymap.h). But it is read when the tool senses, and a quick
// tap may be up by then: the key the terminal's bytes prove (the machine's own matrix) then
// stands in, as the key X names for what it typed, without the modifiers the bytes prove
// (stand_in_keys.h). So the key whose key string was just taken is always sensed.
//
// Should the display go away during the run, the source goes on with the terminal's bytes
// alone, each key standing in; Xlib is kept from ending the process.

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "host/keys/held/held_key_choice.h"
#include "host/keys/held/held_key_settings.h"
#include "host/keys/held/held_key_source.h"
#include "host/keys/x11/x11_keymap.h"
#include "host/keys/x11/xlib.h"
#include "machine/keyboard_side.h"

namespace tarv::host::keys::x11 {

// Why the X server is not to be asked, or nothing when it may be. Unless `forced`, it must
// be the terminal's own display: the terminal names its X window (WINDOWID), or tarv runs
// in the local session that is no Wayland one (whose terminals X does not see) and is not
// reached over ssh (where the display may be far from the keys being typed).
std::optional<std::string> reasonAgainstX11(const held::X11Surroundings& surroundings, bool forced);

// A connection to the display the terminal is on, with its keyboard mapping read: what the
// X11 source reads held keys from, and what helps the keyboard protocol's source where the
// protocol has no number for a key.
struct X11Connection {
  std::unique_ptr<XlibCalls> xlib;
  Display* display = nullptr;
  X11Keymap keymap;
  std::string how;  // for the log: which display, and how many keycodes play keys

  // XQueryKeymap; nothing once the display has gone away.
  std::optional<KeymapBits> heldKeycodes() const;
  // Closes the display, unless it went away by itself.
  void close();
};
// The connection, or why there is none (see reasonAgainstX11 for `forced`).
std::variant<X11Connection, std::string> connectX11(const held::X11Surroundings& surroundings, bool forced,
                                                   const keymap::Keymap& keymap);

class X11HeldKeySource : public held::HeldKeySource {
 public:
  // Opens the display and maps its keycodes; the offer says why when it cannot.
  static held::HeldKeyOffer open(const held::X11Surroundings& surroundings, bool forced,
                                 const machine::KeyboardSide& keyboard, const keymap::Keymap& keymap);

  X11HeldKeySource(X11Connection connection, const machine::KeyboardSide& keyboard);
  ~X11HeldKeySource() override;
  X11HeldKeySource(const X11HeldKeySource&) = delete;
  X11HeldKeySource& operator=(const X11HeldKeySource&) = delete;

  std::string_view name() const override { return "x11"; }
  std::uint8_t senseGroup(int group) override;
  KeyPlayer::Matrix matrix() const override { return KeyPlayer::Matrix::JisReading; }
  const keymap::HostLayout* layout() const override { return &layout_; }

 private:
  X11Connection x_;
  keymap::HostLayout layout_;
  const machine::KeyboardSide& keyboard_;
};

}  // namespace tarv::host::keys::x11
