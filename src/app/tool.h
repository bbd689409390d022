#pragma once
// The tool's run: start-up in its fixed order, then the cycle of screens. The run ends only
// through platform::run::ProgramEnd (the exit screen, or a fatal error report); main catches it.

#include "app/tool_arguments.h"
#include "keystore/key_store.h"
#include "state/run_state.h"

namespace tarv::app {

// Runs the tool on the bound platform session, with `state` as its run-wide state (tests
// read it afterwards) and its key file kept by `keyFile`. Never returns normally.
[[noreturn]] void runTool(state::RunState& state, keystore::KeyStore& keyFile);
// The same with the key file plv_key.dat of the current directory.
[[noreturn]] void runTool(state::RunState& state);
[[noreturn]] void runTool();
// The same with the key file the command line names: plv_key.dat of the current directory,
// or the key file inside the disk image of --image, read for a later save (an image
// another process holds is refused at the load already).
[[noreturn]] void runTool(const ToolArguments& arguments);

}  // namespace tarv::app
