#pragma once
// The last line of defence for the terminal: when the process dies of a fault signal
// (faultSignals: SIGSEGV, SIGABRT, which is also how an uncaught exception ends,
// SIGXCPU, ...), no destructor runs. The handlers installed here put the saved terminal
// modes back, pop the keyboard protocol's flags and give the output terminal its own look
// back (its cursor shown), using only async-signal-safe calls, and then let the signal take
// its course. Nothing of that waits for the terminal: bytes it cannot take at once are
// dropped, so the signal ends the process at once whatever the terminal does.

#include <termios.h>

#include <string_view>

namespace tarv::os::posix {

// The input terminal's modes to put back, while raw mode is on.
void keepModes(int fd, const termios& modes);
void forgetModes();
// The output terminal had its cursor hidden and autowrap switched off; `restore` (text that
// lives for the whole run) gives it its own look back.
void keepDisplay(int fd, std::string_view restore);
void forgetDisplay();
// The output terminal has the kitty keyboard protocol's flags pushed; `pop` (text that
// lives for the whole run) pops them.
void keepKeyboardProtocol(int fd, std::string_view pop);
void forgetKeyboardProtocol();
// The input terminal was told to send other keys than its own settings say (xterm's Meta as
// ESC); `reset` (text that lives for the whole run) gives it its settings back.
void keepKeyModes(int fd, std::string_view reset);
void forgetKeyModes();

}  // namespace tarv::os::posix
