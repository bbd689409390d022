#pragma once
// A PC-9801 with a headless host and a platform session bound to both: what every test that
// runs the platform or the tool without a terminal starts from. The session is declared
// last so that it ends first, before the host and the machine it was bound to.

#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "platform/run/platform_context.h"

namespace tarv::testing {

struct HeadlessMachine {
  machine::Machine machine;
  host::headless::HeadlessHost host{machine};
  platform::run::PlatformSession session{machine, host};

  machine::TextVram& vram() { return machine.vram; }
};

}  // namespace tarv::testing
