#pragma once
// What the platform does when the host can take no more input: the run's end unwinds past
// the host (endRun throws ProgramEnd), whose destructor gives the terminal back.

#include "platform/run/host.h"
#include "platform/run/program_end.h"

namespace tarv::testing {

inline void endRunIfOver(platform::run::Host::InputState state) {
  if (state == platform::run::Host::InputState::Over) throw platform::run::ProgramEnd{0};
}

}  // namespace tarv::testing
