// A small program for the terminal host's end-to-end tests: it draws a screen with
// full-width text, reverse cells and a character in the last cell of the last row through
// the platform's text screen and the terminal host, then waits for a key.
//
//   screen_demo                 STOP (the quit trap) or any key ends it
//   screen_demo --no-quit-trap  the quit trap is never switched on
//   screen_demo --fatal         a key raises fatal error 53 instead of ending normally
#include <cstring>

#include "encoding/text_encoding.h"
#include "host/terminal/terminal_host.h"
#include "machine/machine.h"
#include "platform/console/console.h"
#include "platform/keyboard/key_traps.h"
#include "platform/keyboard/step_boundary.h"
#include "platform/keyboard/keyboard.h"
#include "platform/run/fatal_error.h"
#include "platform/run/platform_context.h"
#include "platform/run/program_end.h"

namespace {

using namespace tarv;

void drawScreen() {
  platform::setTextWindow(1, 25);
  platform::clearScreen();
  platform::locate(1, 1);
  platform::printText("screen demo");
  platform::locate(3, 5);
  platform::printText(encoding::sjis("全角テキスト"));
  platform::locate(5, 5);
  platform::setColor(15);
  platform::printText(encoding::sjis("ＲＥＶ"));
  platform::setColor(7);
  platform::locate(5, 20);
  platform::setColor(15);
  platform::printText("R");
  platform::setColor(7);
  platform::locate(25, 80);
  platform::printText("Z");
  platform::locate(7, 1);
  platform::printText(encoding::sjis("キーを押してください"));
}

int run(bool quitTrap, bool fatal) {
  machine::Machine machine;
  host::TerminalHost host(machine);
  platform::PlatformSession session(machine, host);
  try {
    platform::initConsole();
    platform::initKeyboard();
    if (quitTrap) {
      platform::armKeyTrap(machine::kQuitTrapNumber, [] {
        platform::setTextWindow(1, 24);
        platform::clearScreen();
        platform::printLine("stopped");
        platform::endProgram();
      });
      platform::enableKeyTrap(machine::kQuitTrapNumber);
    }
    drawScreen();
    for (;;) {
      platform::pollEvents();
      if (!platform::pollKey().empty()) break;
    }
    if (fatal) platform::raiseFatalError(53);
    platform::setTextWindow(1, 24);
    platform::clearScreen();
    platform::printLine("done");
    platform::endProgram();
  } catch (const platform::ProgramEnd& end) {
    return end.exitCode;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool quitTrap = true;
  bool fatal = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-quit-trap") == 0) quitTrap = false;
    if (std::strcmp(argv[i], "--fatal") == 0) fatal = true;
  }
  return run(quitTrap, fatal);
}
