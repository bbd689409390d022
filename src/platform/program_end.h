#pragma once
// The run ends in one place. endProgram and raiseFatalError throw ProgramEnd once the
// console and keyboard are given back; only main (and test drivers) catch it, so every
// destructor on the way runs (files close, the terminal is restored).

namespace tarv::platform {

struct ProgramEnd {
  int exitCode = 0;
};

}  // namespace tarv::platform
