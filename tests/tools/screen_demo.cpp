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
#include "platform/keyboard/keyboard.h"
#include "platform/run/fatal_error.h"
#include "platform/run/platform_context.h"
#include "platform/run/program_end.h"
#include "platform/steps/step_boundary.h"

namespace {

using namespace tarv;

void drawScreen() {
  platform::console::setTextWindow(1, 25);
  platform::console::clearScreen();
  platform::console::locate(1, 1);
  platform::console::printText("screen demo");
  platform::console::locate(3, 5);
  platform::console::printText(encoding::sjis("全角テキスト"));
  platform::console::locate(5, 5);
  platform::console::setColor(15);
  platform::console::printText(encoding::sjis("ＲＥＶ"));
  platform::console::setColor(7);
  platform::console::locate(5, 20);
  platform::console::setColor(15);
  platform::console::printText("R");
  platform::console::setColor(7);
  platform::console::locate(25, 80);
  platform::console::printText("Z");
  platform::console::locate(7, 1);
  platform::console::printText(encoding::sjis("キーを押してください"));
}

int run(bool quitTrap, bool fatal) {
  machine::Machine machine;
  host::terminal::TerminalHost host(machine, keymap::pc98Keymap(), keymap::usLayout());
  platform::run::PlatformSession session(machine, host);
  try {
    platform::console::initConsole();
    platform::keyboard::initKeyboard();
    if (quitTrap) {
      platform::keyboard::armKeyTrap(machine::kQuitTrapNumber, [] {
        platform::console::setTextWindow(1, 24);
        platform::console::clearScreen();
        platform::console::printLine("stopped");
        platform::console::endProgram();
      });
      platform::keyboard::enableKeyTrap(machine::kQuitTrapNumber);
    }
    drawScreen();
    for (;;) {
      platform::steps::pollEvents();
      if (!platform::keyboard::pollKey().empty()) break;
    }
    if (fatal) platform::run::raiseFatalError(53);
    platform::console::setTextWindow(1, 24);
    platform::console::clearScreen();
    platform::console::printLine("done");
    platform::console::endProgram();
  } catch (const platform::run::ProgramEnd& end) {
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
