#include "host/keys/held/terminal_held_key_probes.h"

#include "host/keys/evdev/evdev_held_keys.h"
#include "host/keys/held/matrix_held_key_source.h"
#include "host/keys/kitty/keyboard_protocol.h"
#include "host/keys/x11/kitty_with_x11.h"
#include "host/keys/x11/x11_held_keys.h"

namespace tarv::host::keys::held {

// A name that sourceNamed does not know gives nothing, which equals no kind, so a misspelt
// override forces none.
bool TerminalHeldKeyProbes::forced(HeldKeySourceKind kind) const {
  return settings_.forced && sourceNamed(*settings_.forced) == kind;
}

HeldKeyOffer TerminalHeldKeyProbes::probe(HeldKeySourceKind kind) {
  switch (kind) {
    case HeldKeySourceKind::Kitty: return kitty();
    case HeldKeySourceKind::X11:
      return x11::X11HeldKeySource::open(settings_.x11, forced(kind), keyboard_, *settings_.keymap);
    case HeldKeySourceKind::Evdev:
      return evdev::EvdevHeldKeySource::open(settings_.inputDeviceDirectory, settings_.x11.overSsh, forced(kind),
                                             keyboard_, *settings_.keymap, *settings_.layout);
    case HeldKeySourceKind::Inferred:
      return {std::make_unique<MatrixHeldKeySource>(keyboard_),
              "the keys the terminal's bytes prove, each held until the next key arrives"};
  }
  return {nullptr, "no such source"};
}

HeldKeyOffer TerminalHeldKeyProbes::kitty() {
  if (!session_.inputIsTerminal() || !session_.outputIsTerminal()) {
    return {nullptr, "standard input and output are not both a terminal"};
  }
  if (!session_.rawMode()) return {nullptr, "the terminal's modes cannot be set"};
  const kitty::QueryAnswer answer = ahead_.asked()
                                        ? ahead_.answer(session_.inputFd(), input_)
                                        : kitty::queryKeyboardProtocol(session_.inputFd(), session_.outputFd(), input_, clock_);
  if (!answer.flags) {
    return {nullptr, answer.answered ? "the terminal answered the device attributes query but not the keyboard "
                                       "protocol query"
                                     : "the terminal answered neither query within " +
                                           std::to_string(kitty::kAnswerTime.count()) + " ms"};
  }
  session_.useKeyboardProtocol(kitty::kPush, kitty::kPop);
  // Asked again: a terminal keeps only the flags it knows, and without event types (2)
  // it would report presses and never a release.
  const kitty::QueryAnswer pushed = kitty::queryKeyboardProtocol(session_.inputFd(), session_.outputFd(), input_, clock_);
  const std::string before = "its flags were " + std::to_string(*answer.flags) + "; " + std::to_string(kitty::kFlags) +
                             " pushed, ";
  if (!pushed.flags || (*pushed.flags & kitty::kEventTypes) == 0) {
    session_.dropKeyboardProtocol();
    return {nullptr, "the terminal speaks the keyboard protocol but reports no key releases (" + before +
                         (pushed.flags ? std::to_string(*pushed.flags) + " in force" : "no answer after the push") + ")"};
  }
  input_.useKeyboardProtocol();
  std::string how = "the terminal speaks the keyboard protocol (" + before + std::to_string(*pushed.flags) +
                    " in force): presses and releases are reported";
  // The X server the terminal is on tells the keys the protocol has no number for.
  std::variant<x11::X11Connection, std::string> x = x11::connectX11(settings_.x11, false, *settings_.keymap);
  if (auto* connection = std::get_if<x11::X11Connection>(&x)) {
    how += "; Henkan, Muhenkan, the kana keys and ro from the X server (" + connection->how + ")";
    return {std::make_unique<x11::KittyWithX11HeldKeySource>(std::move(*connection), keyboard_, *settings_.keymap),
            how};
  }
  return {std::make_unique<MatrixHeldKeySource>(keyboard_, "kitty"), how};
}

}  // namespace tarv::host::keys::held
