#include "app/tool.h"

#include "app/exit_screen.h"
#include "app/key_file_steps.h"
#include "keystore/directory_store.h"
#include "keystore/image_store.h"
#include "platform/console/console.h"
#include "platform/keyboard/key_traps.h"
#include "platform/keyboard/keyboard.h"
#include "platform/steps/steps.h"
#include "screens/capture_screen.h"
#include "screens/selection_screen.h"
#include "state/action_names.h"

namespace tarv::app {

namespace {

using platform::steps::finalStep;
using platform::steps::step;

void startUp(state::RunState& state, keystore::KeyStore& keyFile) {
  // The console and keyboard start-up come before the tool's first step, so no boundary
  // precedes them, and STOP has no effect until the quit trap is enabled.
  platform::console::initConsole();
  platform::keyboard::initKeyboard();
  step([] { platform::keyboard::armKeyTrap(platform::keyboard::kQuitTrapNumber, showExitScreen); });
  step([] { platform::keyboard::enableKeyTrap(platform::keyboard::kQuitTrapNumber); });
  step([&] { loadKeyFile(keyFile, state.keys); });
  step([&] { state.actionNames = state::builtInActionNames(); });
}

// Each selection screen starts from scratch: after a capture the cursor is back on 1P row 1
// and the whole screen is drawn anew.
[[noreturn]] void screenCycle(state::RunState& state, keystore::KeyStore& keyFile) {
  for (;;) {
    switch (step([&] { return screens::runSelectionScreen(state); })) {
      case screens::SelectionOutcome::Capture:
        step([&] { screens::runCaptureScreen(state); });
        break;
      case screens::SelectionOutcome::Save:
        step([&] { saveKeyFile(keyFile, state.keys); });
        finalStep([] { showExitScreen(); });
      case screens::SelectionOutcome::Quit:
        finalStep([] { showExitScreen(); });
    }
  }
}

}  // namespace

void runTool(state::RunState& state, keystore::KeyStore& keyFile) {
  startUp(state, keyFile);
  screenCycle(state, keyFile);
}

void runTool(state::RunState& state) {
  keystore::DirectoryKeyStore keyFile;
  runTool(state, keyFile);
}

void runTool() {
  state::RunState state;
  runTool(state);
}

void runTool(const ToolArguments& arguments) {
  if (!arguments.image) runTool();
  state::RunState state;
  keystore::ImageKeyStore keyFile(*arguments.image, arguments.path, {.readForSaving = true, .clock = {}});
  runTool(state, keyFile);
}

}  // namespace tarv::app
