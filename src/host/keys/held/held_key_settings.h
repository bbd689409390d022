#pragma once
// What the choice of held-key source reads from the process environment, read once at
// start: the user's override and log file, and what says whether the terminal is an X
// client on the display it could read.

#include <optional>
#include <string>

#include "keymap/host_layout.h"
#include "keymap/keymap.h"

namespace tarv::host::keys::held {

struct X11Surroundings {
  std::optional<std::string> display;         // DISPLAY
  std::optional<std::string> windowId;        // WINDOWID: the terminal names its X window
  std::optional<std::string> waylandDisplay;  // WAYLAND_DISPLAY
  bool overSsh = false;                       // SSH_CONNECTION, SSH_CLIENT or SSH_TTY is set
};

struct HeldKeySettings {
  // Look for a source better than the inferred one at keyboard start. Off: the terminal's
  // bytes alone, and nothing is asked of the terminal or the system.
  bool probe = false;
  std::optional<std::string> forced;   // TARV_HELD_KEYS
  std::optional<std::string> logPath;  // TARV_LOG
  X11Surroundings x11;
  std::string inputDeviceDirectory = "/dev/input";
  // The terminal is xterm itself (XTERM_VERSION is set and TERM names an xterm), whose Meta
  // sends 8-bit characters unless told to send ESC first.
  bool xterm = false;
  // How host keys become PC-9801 keys (the player's emulator's keymap), and the layout taken
  // for the host's where a source knows none. Both outlive the run.
  const keymap::Keymap* keymap = &keymap::pc98Keymap();
  const keymap::HostLayout* layout = &keymap::usLayout();

  // The settings tarv runs with: probing on, the keymap and layout given, the rest from the
  // environment.
  static HeldKeySettings fromEnvironment(const keymap::Keymap& keymap, const keymap::HostLayout& layout);
};

}  // namespace tarv::host::keys::held
