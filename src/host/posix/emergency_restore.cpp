#include "host/posix/emergency_restore.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "host/posix/signal_kinds.h"

namespace tarv::host::emergency {

namespace {

// Style, autowrap and cursor back to the terminal's own, on a line of its own.
constexpr char kDisplayRestore[] = "\x1b[0m\x1b[?7h\x1b[?25h\r\n";
// The keyboard protocol's flags popped (kitty::kPop).
constexpr char kProtocolRestore[] = "\x1b[<u";

termios gModes{};
std::atomic<int> gModesFd{-1};
std::atomic<int> gDisplayFd{-1};
std::atomic<int> gProtocolFd{-1};
std::atomic<bool> gInstalled{false};

void onCrash(int signal) {
  const int modesFd = gModesFd.exchange(-1);
  if (modesFd >= 0) ::tcsetattr(modesFd, TCSANOW, &gModes);
  const int protocolFd = gProtocolFd.exchange(-1);
  if (protocolFd >= 0) {
    [[maybe_unused]] const ssize_t n = ::write(protocolFd, kProtocolRestore, sizeof kProtocolRestore - 1);
  }
  const int displayFd = gDisplayFd.exchange(-1);
  if (displayFd >= 0) {
    [[maybe_unused]] const ssize_t n = ::write(displayFd, kDisplayRestore, sizeof kDisplayRestore - 1);
  }
  // SA_RESETHAND made the action the default one again; the signal is blocked while this
  // handler runs, so it is delivered, with its default effect, as soon as the handler returns.
  ::raise(signal);
}

void installOnce() {
  if (gInstalled.exchange(true)) return;
  for (const int s : posix::faultSignals()) {
    struct sigaction previous {};
    ::sigaction(s, nullptr, &previous);
    // Someone else's handler (a sanitizer, a debugger's) stays in charge.
    if (previous.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = onCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(s, &action, nullptr);
  }
}

}  // namespace

void keepModes(int fd, const termios& modes) {
  installOnce();
  gModesFd.store(-1);
  gModes = modes;
  gModesFd.store(fd);
}

void forgetModes() { gModesFd.store(-1); }

void keepDisplay(int fd) {
  installOnce();
  gDisplayFd.store(fd);
}

void forgetDisplay() { gDisplayFd.store(-1); }

void keepKeyboardProtocol(int fd) {
  installOnce();
  gProtocolFd.store(fd);
}

void forgetKeyboardProtocol() { gProtocolFd.store(-1); }

}  // namespace tarv::host::emergency
