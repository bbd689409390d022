#include "os/posix/signal_kinds.h"

#include <signal.h>

#include <vector>

namespace tarv::os::posix {

namespace {

// SIGRTMIN and SIGRTMAX are not constants: the C library keeps the first few for itself.
std::vector<int> listEndSignals() {
  std::vector<int> list = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPWR, SIGIO};
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) list.push_back(s);
  return list;
}

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS,    SIGILL,  SIGFPE,  SIGABRT,   SIGSYS,
                                 SIGTRAP, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};

}  // namespace

std::span<const int> endSignals() {
  static const std::vector<int> list = listEndSignals();
  return list;
}

std::span<const int> faultSignals() { return kFaultSignals; }

}  // namespace tarv::os::posix
