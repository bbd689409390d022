#pragma once
// The host's input as the keyboard part of the platform takes it: handed over at every step
// boundary and poll, awaited when the tool waits. When the host can take no more
// (Host::InputState::Over), the run ends there, as endProgram ends it (endRun).

#include "platform/run/host.h"

namespace tarv::platform {

void pumpHostInput(Host::PumpPoint where);
void waitForHostInput();

}  // namespace tarv::platform
