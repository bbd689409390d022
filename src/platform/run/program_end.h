#pragma once
// The run ends in one place, endRun: endProgram, the fatal error report and a host that can
// read no more input all end it there. It throws ProgramEnd once the console and keyboard
// are given back; only main (and test drivers) catch it, so every destructor on the way
// runs (files close, the terminal is restored).

#include <string>

namespace tarv::platform::run {

// The exit code after a fatal error report: the run failed.
inline constexpr int kFailedExitCode = 1;

struct ProgramEnd {
  int exitCode = 0;
  // One line in English, without its line end, for standard error once the terminal is the
  // user's again: after a fatal error report what failed ("tarv: plv_key.dat: ... (error
  // 53)"), after another end what failed though the run went on (noteForTheEnd).
  std::string failure = {};
};

// A line for standard error at the end of the run, whichever end it is: what failed after
// the key file was saved all the same. A fatal error report's own line comes instead.
void noteForTheEnd(std::string line);

// From here on no trap handler starts. The console is given back (the function-key row
// handed back empty and the window as the system had it, if the tool used the console; the
// cursor where the tool left it), then the keyboard, and `end` is thrown. Never returns.
[[noreturn]] void endRun(ProgramEnd end);

}  // namespace tarv::platform::run
