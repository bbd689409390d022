#include "host/keys/held/held_key_source_factory.h"

#include "host/keys/held/matrix_held_key_source.h"

namespace tarv::host::keys::held {

std::unique_ptr<HeldKeySource> makeHeldKeySource(machine::Machine& machine) {
  // The machine's matrix is always there: the keys the terminal's bytes prove held.
  return std::make_unique<MatrixHeldKeySource>(machine.keyboard);
}

}  // namespace tarv::host::keys::held
