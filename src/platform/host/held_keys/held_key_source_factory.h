#pragma once
// Chooses where senseKeyGroup's answers come from, once, at start. Sources that see the
// real keyboard (X11, evdev, the kitty keyboard protocol) go here, ahead of the fallback.

#include <memory>

#include "platform/host/held_key_source.h"
#include "platform/machine/machine.h"

namespace tarv::host {

std::unique_ptr<HeldKeySource> makeHeldKeySource(machine::Machine& machine);

}  // namespace tarv::host
