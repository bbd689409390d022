// First form: the operations exist and keep ConsoleState; writing into VRAM comes with the
// text screen proper.
#include "platform/console.h"

#include "platform/fatal_error.h"
#include "platform/keyboard.h"
#include "platform/platform_context.h"
#include "platform/program_end.h"

namespace tarv::platform {

void initConsole() {
  ConsoleState& c = context().console;
  const ConsoleStart start = context().host.startConsole();
  // The reset wipes every field, so the host's cursor position and the redirection are filled in
  // after it.
  c = ConsoleState{};
  c.cursorRow = start.cursorRow;
  c.cursorColumn = start.cursorColumn;
  c.redirected = !start.outputIsConsole;
}

void setTextWindow(int top, int bottom, CallSite site) {
  ConsoleState& c = context().console;
  // Comes before the range check, so redirected output accepts even top 5 with bottom 4.
  if (c.redirected) return;
  // Equal values pass and give a window of one row.
  if (top < 1 || top > bottom || bottom > c.rows) raiseFatalError(5, site);
  c.windowTop = top;
  c.windowBottom = bottom;
  c.cursorRow = top;
  c.cursorColumn = 1;
}

void clearScreen() {}
void locate(int, int, CallSite) {}
void setColor(int, CallSite) {}
void printText(std::string_view) {}
void printLine(std::string_view) {}

void restoreConsole() {
  const ConsoleState& c = context().console;
  context().host.restoreConsole(c.cursorRow, c.cursorColumn);
}

void endProgram() {
  // Set before the two restores, so both already run with it true; the throw comes last because
  // nothing after it in this function would run.
  context().ending = true;
  restoreConsole();
  restoreKeyboard();
  throw ProgramEnd{0};
}

const ConsoleState& consoleState() { return context().console; }

std::uint8_t attributeOfColor(int) { return 0xE1; }

}  // namespace tarv::platform
