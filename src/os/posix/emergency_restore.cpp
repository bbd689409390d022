#include "os/posix/emergency_restore.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "os/posix/signal_kinds.h"

namespace tarv::os::posix {

namespace {

// What is written to give each back: text that lives for the whole run, kept before its
// descriptor is, so a handler that sees the descriptor sees its text.
struct Restore {
  std::atomic<int> fd{-1};
  std::atomic<const char*> bytes{nullptr};
  std::atomic<std::size_t> size{0};
  static_assert(std::atomic<const char*>::is_always_lock_free && std::atomic<std::size_t>::is_always_lock_free,
                "signal handlers may only touch lock-free atomics");

  void keep(int to, std::string_view text) {
    fd.store(-1);
    bytes.store(text.data());
    size.store(text.size());
    fd.store(to);
  }
  // Without waiting: a terminal that takes nothing (its queue full, a stalled link) must
  // not keep a faulting process alive, so what it cannot take at once is dropped. The flag
  // belongs to the open file, which the shell shares, so it is put back at once.
  void write() {
    const int to = fd.exchange(-1);
    if (to < 0) return;
    const int flags = ::fcntl(to, F_GETFL);
    const bool blocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
    if (blocking) ::fcntl(to, F_SETFL, flags | O_NONBLOCK);
    [[maybe_unused]] const ssize_t n = ::write(to, bytes.load(), size.load());
    if (blocking) ::fcntl(to, F_SETFL, flags);
  }
};

termios gModes{};
std::atomic<int> gModesFd{-1};
Restore gDisplay;
Restore gProtocol;
Restore gKeyModes;
std::atomic<bool> gInstalled{false};

void onCrash(int signal) {
  // A process in the background of its terminal would be stopped by the terminal's
  // answer to the restore (SIGTTOU) instead of ending.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGTTOU, &ignore, nullptr);
  const int modesFd = gModesFd.exchange(-1);
  if (modesFd >= 0) ::tcsetattr(modesFd, TCSANOW, &gModes);
  gProtocol.write();
  gKeyModes.write();
  gDisplay.write();
  // SA_RESETHAND made the action the default one again; the signal is blocked while this
  // handler runs, so it is delivered, with its default effect, as soon as the handler returns.
  ::raise(signal);
}

void installOnce() {
  if (gInstalled.exchange(true)) return;
  struct sigaction action {};
  action.sa_handler = onCrash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  // Held back while the handlers go in, so that none comes to ours in the moment before
  // the one it had is put back.
  sigset_t faults;
  sigemptyset(&faults);
  for (const int s : faultSignals()) sigaddset(&faults, s);
  sigset_t previousMask;
  const bool held = ::pthread_sigmask(SIG_BLOCK, &faults, &previousMask) == 0;
  for (const int s : faultSignals()) {
    struct sigaction previous {};
    if (::sigaction(s, &action, &previous) != 0) continue;
    // Someone else's handler (a sanitizer, a debugger's) stays in charge: put back at once,
    // which is rarer than a look first for every signal.
    if (previous.sa_handler != SIG_DFL) ::sigaction(s, &previous, nullptr);
  }
  if (held) ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

}  // namespace

void keepModes(int fd, const termios& modes) {
  installOnce();
  gModesFd.store(-1);
  gModes = modes;
  gModesFd.store(fd);
}

void forgetModes() { gModesFd.store(-1); }

void keepDisplay(int fd, std::string_view restore) {
  installOnce();
  gDisplay.keep(fd, restore);
}

void forgetDisplay() { gDisplay.fd.store(-1); }

void keepKeyboardProtocol(int fd, std::string_view pop) {
  installOnce();
  gProtocol.keep(fd, pop);
}

void forgetKeyboardProtocol() { gProtocol.fd.store(-1); }

void keepKeyModes(int fd, std::string_view reset) {
  installOnce();
  gKeyModes.keep(fd, reset);
}

void forgetKeyModes() { gKeyModes.fd.store(-1); }

}  // namespace tarv::os::posix
