#include "platform/run/program_end.h"

#include <utility>

#include "platform/run/platform_context.h"

namespace tarv::platform::run {

namespace {

void giveConsoleBack(PlatformContext& ctx) {
  ConsoleState& c = ctx.console;
  if (c.used) {
    // With 25 rows the window becomes 1 to 24, and row 25 is blanked.
    c.windowTop = 1;
    c.windowBottom = c.rows - 1;
    ctx.machine.vram.blankRows(c.rows, c.rows);
  }
  ctx.host.restoreConsole(c.cursorRow, c.cursorColumn);
}

}  // namespace

void noteForTheEnd(std::string line) { context().endNote = std::move(line); }

void endRun(ProgramEnd end) {
  PlatformContext& ctx = context();
  ctx.ending = true;
  if (end.failure.empty()) end.failure = std::move(ctx.endNote);
  giveConsoleBack(ctx);
  ctx.host.restoreKeyboard();
  throw std::move(end);
}

}  // namespace tarv::platform::run
