#pragma once
// The keyboard when standard input is not a terminal: the process's controlling terminal,
// as on a PC-9801, whose keyboard is there whatever handle 0 is redirected to.

namespace tarv::os::posix {

// A descriptor of the controlling terminal (read and write, closed on exec), or -1 when
// standard input is itself a terminal, the process has no controlling terminal (cron, a
// daemon, setsid), or it runs in the background of it (the terminal then belongs to the
// job in the foreground, and reading it would stop the tool).
int openKeyboardTerminal();

}  // namespace tarv::os::posix
