#pragma once
// The exit screen: the tool's banner and "end program" on a cleared screen, then the normal
// end of the program. Every run that no fatal error ends finishes here. It is also the quit
// trap's handler, so the STOP key leads here from any step boundary.

namespace tarv::app {

[[noreturn]] void showExitScreen();

}  // namespace tarv::app
