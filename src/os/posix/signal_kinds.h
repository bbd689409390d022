#pragma once
// The signals whose default action ends the process, by what they mean. Every one of them
// is answered while the tool holds the terminal, so that none leaves it raw, its cursor
// hidden or the keyboard protocol's flags pushed.
//
// - End signals ask the process to end: SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1,
//   SIGUSR2, SIGALRM, SIGPWR, the real-time signals, and SIGIO, which the tool never asks
//   for and so can only come from someone who wants it gone. The tool takes them as the
//   quit key (or a plain end before the quit trap is on), and a save holds them back until
//   the key file has been replaced.
// - Fault signals report a fault or a spent resource: SIGSEGV, SIGBUS, SIGILL, SIGFPE,
//   SIGABRT, SIGSYS, SIGTRAP, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM and SIGPROF. The
//   process cannot go on as before; the terminal is put back and the signal then ends the
//   process as it would have (a save holds SIGXFSZ back and takes the one its own write
//   raised, so that a write past the file size limit fails as a full disk does:
//   file_size_signal.h).

#include <span>

namespace tarv::os::posix {

std::span<const int> endSignals();
std::span<const int> faultSignals();

}  // namespace tarv::os::posix
