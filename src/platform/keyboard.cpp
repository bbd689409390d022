// First form: start-up and restore; pollKey and senseKeyGroup come with the keyboard proper.
#include "platform/keyboard.h"

#include "platform/platform_context.h"

namespace tarv::platform {

void initKeyboard() { context().keyboard.inputIsConsole = context().host.startKeyboard(); }
void restoreKeyboard() { context().host.restoreKeyboard(); }

KeyString pollKey() { return {}; }

std::uint16_t senseKeyGroup(int group) {
  return context().host.senseKeyGroup(group & 0xFF);
}

}  // namespace tarv::platform
