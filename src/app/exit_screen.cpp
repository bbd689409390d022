#include "app/exit_screen.h"

#include "platform/console/console.h"
#include "platform/steps/steps.h"

namespace tarv::app {

using platform::steps::finalStep;
using platform::steps::step;

// The two lines stand on rows 1 and 2 in the colour in force and stay on the terminal after
// the end. A STOP press at one of these boundaries, when F1 or F2 brought the tool here,
// runs the quit trap's handler, which is this screen again from its first step; when the
// trap itself brought the tool here the trap is held and STOP is not acted on.
void showExitScreen() {
  step([] { platform::console::clearScreen(); });
  step([] { platform::console::printLine("Plovrin tarv ver 1.00 by Dravo.N"); });
  step([] { platform::console::printLine("end program"); });
  finalStep([] { platform::console::endProgram(); });
}

}  // namespace tarv::app
