#pragma once
// Which held-key source the terminal host uses, chosen once at keyboard start, best first:
//
//   kitty     the terminal's own key reports with the kitty keyboard protocol: exact presses
//             and releases of the keys typed into this terminal, in order with the keys
//             themselves, the modifier keys alone included.
//   x11       the X server's keymap (XQueryKeymap) when the terminal is an X client: the
//             real keyboard, read at the moment of sensing, but the whole display's keys.
//   evdev     the Linux input devices (EVIOCGKEY): the real keyboards of the machine,
//             whatever window or console has them; only where the user may read them.
//   inferred  what the terminal's bytes prove: always there.
//
// TARV_HELD_KEYS names one source to take instead; when it cannot be had the default order
// is tried, and the log says so. The choice is written out as lines for the log.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/keys/held/held_key_source.h"

namespace tarv::host::keys::held {

enum class HeldKeySourceKind { Kitty, X11, Evdev, Inferred };

std::string_view nameOf(HeldKeySourceKind kind);
// The source a user names ("kitty", "X11", " evdev "): ASCII case and surrounding blanks
// do not matter. Nothing for any other text.
std::optional<HeldKeySourceKind> sourceNamed(std::string_view name);

// One source tried: the source, or why it cannot be had. `why` says, either way, what the
// source found ("the terminal answered the keyboard protocol query", "DISPLAY is not set").
struct HeldKeyOffer {
  std::unique_ptr<HeldKeySource> source;
  std::string why;
};

// How the host tries each source. A source that is taken is taken for the run (the
// terminal's protocol flags pushed, devices kept open), so each is tried at most once and
// nothing after the one taken.
class HeldKeyProbes {
 public:
  virtual ~HeldKeyProbes() = default;
  virtual HeldKeyOffer probe(HeldKeySourceKind kind) = 0;
};

struct HeldKeyChoice {
  std::unique_ptr<HeldKeySource> source;
  HeldKeySourceKind kind = HeldKeySourceKind::Inferred;
  std::vector<std::string> log;  // what was tried and why, one line each
};

// `forced`: the value of TARV_HELD_KEYS, or nothing when it is not set.
HeldKeyChoice chooseHeldKeySource(std::optional<std::string_view> forced, HeldKeyProbes& probes);

}  // namespace tarv::host::keys::held
