#include "host/keys/held/held_key_settings.h"

#include <cstdlib>

namespace tarv::host::keys::held {

namespace {

// An empty variable counts as not set, as shells make it easy to leave one empty.
std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace

HeldKeySettings HeldKeySettings::fromEnvironment(const keymap::Keymap& keymap, const keymap::HostLayout& layout) {
  HeldKeySettings s;
  s.probe = true;
  s.keymap = &keymap;
  s.layout = &layout;
  s.forced = variable("TARV_HELD_KEYS");
  s.logPath = variable("TARV_LOG");
  s.x11.display = variable("DISPLAY");
  s.x11.windowId = variable("WINDOWID");
  s.x11.waylandDisplay = variable("WAYLAND_DISPLAY");
  s.x11.overSsh = variable("SSH_CONNECTION") || variable("SSH_CLIENT") || variable("SSH_TTY");
  const std::optional<std::string> term = variable("TERM");
  s.xterm = variable("XTERM_VERSION") && term && term->rfind("xterm", 0) == 0;
  return s;
}

}  // namespace tarv::host::keys::held
