#include "platform/steps/step_boundary.h"

#include "platform/run/platform_context.h"
#include "platform/run/program_end.h"
#include "platform/steps/trap_queue.h"

namespace tarv::platform::steps {

namespace {

void endIfOver(run::Host::InputState state) {
  if (state == run::Host::InputState::Over) endAsInputIsOver();
}

void pump(run::PlatformContext& ctx, run::Host::PumpPoint where) { endIfOver(ctx.host.pumpInput(where)); }

// The frame is shown only here, before a wait, when the tool has caught up with its input:
// what the user sees is never a state the tool has already moved past, so a key pressed as
// soon as a prompt shows is never taken for a key typed ahead of it. The rows changed since
// the last frame are what the host looks at; once it has shown them, none is changed.
void showChangedScreen(run::PlatformContext& ctx) {
  machine::TextVram& vram = ctx.machine.vram;
  if (vram.changedRows == 0) return;
  ctx.host.present();
  vram.changedRows = 0;
}

}  // namespace

void endAsInputIsOver() { run::endRun(run::ProgramEnd{0}); }

void waitForInput() {
  run::PlatformContext& ctx = run::context();
  showChangedScreen(ctx);
  endIfOver(ctx.host.waitForInput());
  pump(ctx, run::Host::PumpPoint::StepBoundary);
}

void takeStepBoundary(run::PlatformContext& ctx) {
  if (ctx.host.stepBoundaryPumpDue()) pump(ctx, run::Host::PumpPoint::StepBoundary);
  // The last pollKey found nothing: this is a waiting loop, which blocks here instead of
  // spinning. A record the last pump brought (a STOP behind the key the tool took) is
  // acted on first.
  machine::KeyboardSide& keyboard = ctx.machine.keyboard;
  if (ctx.keyboard.idle) {
    ctx.keyboard.idle = false;
    if (!keyboard.hasRecords()) waitForInput();
  }

  if (keyboard.takeRecorded()) {
    takeRecordedItems(ctx);
    // The tool stands still here while the pause lasts; only the keyboard side's records
    // are taken, as they come.
    while (keyboard.pauseOn) {
      if (keyboard.takeRecorded()) {
        takeRecordedItems(ctx);
      } else {
        waitForInput();
      }
    }
  }

  if (ctx.events.queueLength > 0 && !ctx.ending) runFirstQueuedTrap(ctx);
}

}  // namespace tarv::platform::steps
