/*
 * Both calls check the state the host returns, so Over ends the run with ProgramEnd{0} before the
 * caller goes on.
 */
#include "platform/keyboard/host_input.h"

#include "platform/run/platform_context.h"
#include "platform/run/program_end.h"

namespace tarv::platform {

namespace {
void endIfOver(Host::InputState state) {
  if (state == Host::InputState::Over) endRun(ProgramEnd{0});
}
}  // namespace

void pumpHostInput(Host::PumpPoint where) { endIfOver(context().host.pumpInput(where)); }

void waitForHostInput() { endIfOver(context().host.waitForInput()); }

}  // namespace tarv::platform
