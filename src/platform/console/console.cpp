// The text console's operations over the machine's text VRAM and ConsoleState.
#include "platform/console/console.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "errors/error_numbers.h"
#include "platform/console/console_redirected_output.h"
#include "platform/console/printer_echo.h"
#include "platform/console/text_screen_cells.h"
#include "platform/console/text_screen_writer.h"
#include "platform/run/fatal_error.h"
#include "platform/run/platform_context.h"
#include "platform/run/program_end.h"

namespace tarv::platform::console {

namespace {

constexpr int kColumns = machine::kTextColumns;
constexpr int kColorCount = 32;

run::ConsoleState& state() { return run::context().console; }

// Writes a text (and a line end after it, for printLine) to the screen or to redirected
// standard output, then passes what was put out on to the printer echo.
void putText(std::string_view text, bool endLine) {
  run::PlatformContext& ctx = run::context();
  run::ConsoleState& c = ctx.console;
  c.used = true;
  std::string echoed;
  std::string* const echo = ctx.events.echoOn ? &echoed : nullptr;
  if (c.redirected) {
    RedirectedTextWriter out(c, ctx.host, echo);
    out.write(text);
    if (endLine) out.lineEnd();
    out.flush();
  } else {
    ScreenTextWriter screen(c, ctx.machine.vram, ctx.host, echo);
    screen.write(text);
    if (endLine) screen.lineEnd();
  }
  if (!echoed.empty()) {
    echoToPrinter({reinterpret_cast<const std::uint8_t*>(echoed.data()), echoed.size()});
  }
}

}  // namespace

void initConsole() {
  run::PlatformContext& ctx = run::context();
  const run::ConsoleStart start = ctx.host.startConsole();
  run::ConsoleState& c = ctx.console;
  c = run::ConsoleState{};
  c.rows = machine::kTextRows;
  c.windowTop = 1;
  c.windowBottom = c.rows - 1;
  // The system's cursor may stand anywhere on a larger terminal; the tool's cursor stays on
  // its own screen.
  c.cursorRow = std::clamp(start.cursorRow, 1, c.rows);
  c.cursorColumn = std::clamp(start.cursorColumn, 1, kColumns);
  c.color = 7;
  c.redirected = !start.outputIsConsole;
  // Until the tool writes to its screen, the terminal shows what it showed (the shell's
  // screen), which is what the VRAM stands for: no row of it is new.
  ctx.machine.vram.changedRows = 0;
}

void setTextWindow(int top, int bottom, run::CallSite site) {
  run::ConsoleState& c = state();
  // Redirected output has no window to set, and nothing is checked.
  if (c.redirected) return;
  if (top < 1 || top > bottom || bottom > c.rows) run::raiseFatalError(errors::kArgumentOutOfRange, site);
  c.used = true;
  c.windowTop = top;
  c.windowBottom = bottom;
  c.cursorRow = top;
  c.cursorColumn = 1;
}

void clearScreen() {
  run::PlatformContext& ctx = run::context();
  ctx.console.used = true;
  ScreenTextWriter(ctx.console, ctx.machine.vram, ctx.host, nullptr).clear();
}

void locate(int row, int column, run::CallSite site) {
  run::ConsoleState& c = state();
  const bool rowAccepted = (row >= c.windowTop && row <= c.windowBottom) || row == c.rows;
  if (!rowAccepted || column < 1 || column > kColumns) run::raiseFatalError(errors::kArgumentOutOfRange, site);
  c.used = true;
  c.cursorRow = row;
  c.cursorColumn = column;
}

void setColor(int color, run::CallSite site) {
  run::ConsoleState& c = state();
  if (color < 0 || color >= kColorCount) run::raiseFatalError(errors::kArgumentOutOfRange, site);
  c.used = true;
  c.color = color;
}

void printText(std::string_view text) { putText(text, false); }

void printLine(std::string_view text) { putText(text, true); }

void endProgram() { run::endRun(run::ProgramEnd{0}); }

const run::ConsoleState& consoleState() { return run::context().console; }

}  // namespace tarv::platform::console
