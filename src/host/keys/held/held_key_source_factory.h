#pragma once
// Where senseKeyGroup's answers come from until the choice at keyboard start
// (held_key_choice.h) finds better: the keys the terminal's bytes prove.

#include <memory>

#include "host/keys/held/held_key_source.h"
#include "machine/machine.h"

namespace tarv::host::keys::held {

std::unique_ptr<HeldKeySource> makeHeldKeySource(machine::Machine& machine);

}  // namespace tarv::host::keys::held
