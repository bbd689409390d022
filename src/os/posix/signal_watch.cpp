#include "os/posix/signal_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <vector>

#include "os/posix/signal_kinds.h"

namespace tarv::os::posix {

namespace {

bool isRealTime(int signal) { return signal >= SIGRTMIN && signal <= SIGRTMAX; }

// The real-time signals and those a terminal program answers besides: blocked from the
// start and watched from the first wait on, which comes once the first frame is out, so
// that the start makes 35 system calls fewer before it. One that comes meanwhile is held
// by the kernel until then, and taken as it would have been.
std::vector<int> signalsWatchedFromTheFirstWait() {
  std::vector<int> list;
  for (const int s : os::posix::endSignals()) {
    if (isRealTime(s)) list.push_back(s);
  }
  for (const int s : {SIGWINCH, SIGTSTP, SIGCONT, SIGPIPE}) list.push_back(s);
  return list;
}

std::atomic<int> gEndRequests{0};
std::atomic<bool> gResized{false};
std::atomic<bool> gStopRequested{false};
std::atomic<bool> gContinued{false};
// The order of the last SIGTSTP and the last SIGCONT a handler took: a stop that a continue
// came after is no stop any more, however soon the continue came.
std::atomic<unsigned> gSignalCount{0};
std::atomic<unsigned> gLastStop{0};
std::atomic<unsigned> gLastContinue{0};
// Where it can be had, SIGTSTP is no handler's: it stays blocked, pending, seen through
// this signalfd, until the process stops by that very signal. A SIGCONT sent after it
// throws it away, as the kernel throws away every stop a continue comes after, however
// soon. A stop the process raised itself after a handler took the first would instead
// throw away a SIGCONT that came just before and had not been taken yet, and leave the
// process stopped for good. Without a signalfd (a low limit on open files), a handler
// takes it after all.
int gStopFd = -1;
std::atomic<bool> gStopSeen{false};  // the signalfd was found readable
// The self-pipe: its read end, and its write end, which the handler writes to once it is
// there. It is made when the first wait asks for it, after the first frame is out.
int gReadEnd = -1;
std::atomic<int> gWriteEnd{-1};
bool gPipeTried = false;
std::optional<std::chrono::steady_clock::time_point> gEndingDeadline;
int gWatchers = 0;
std::vector<int> gWatched;
bool gWatchingAll = false;
// Those of signalsWatchedFromTheFirstWait that were not blocked before: unblocked once
// they are watched.
sigset_t gBlockedUntilWatched;
struct sigaction gPrevious[NSIG];
std::atomic<std::atomic<bool>*> gAlsoRaised{nullptr};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
                  std::atomic<unsigned>::is_always_lock_free && std::atomic<std::atomic<bool>*>::is_always_lock_free,
              "signal handlers may only touch lock-free atomics");

}  // namespace

void onSignal(int signal) {
  const int savedErrno = errno;
  switch (signal) {
    case SIGWINCH: gResized.store(true); break;
    case SIGTSTP:
      gLastStop.store(gSignalCount.fetch_add(1) + 1);
      gStopRequested.store(true);
      break;
    case SIGCONT:
      gLastContinue.store(gSignalCount.fetch_add(1) + 1);
      gContinued.store(true);
      break;
    default:  // an end signal
      gEndRequests.fetch_add(1);
      SignalWatch::ending_.store(true);
      break;
  }
  SignalWatch::arrived_.store(true);
  if (std::atomic<bool>* flag = gAlsoRaised.load()) flag->store(true);
  const char byte = 1;
  // A full pipe already wakes the reader; nothing to do about a failed write.
  const int to = gWriteEnd.load();
  if (to >= 0) [[maybe_unused]] const ssize_t n = ::write(to, &byte, 1);
  errno = savedErrno;
}

namespace {

void makePipe() {
  gPipeTried = true;
  int ends[2];
  // Without a pipe a signal still interrupts the wait it comes during; only one that comes
  // just before a wait goes unseen until the next.
  if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return;
  gReadEnd = ends[0];
  gWriteEnd.store(ends[1]);
  // A signal that came before the pipe was there wrote nothing: the wait about to begin
  // must still wake for it.
  const char byte = 1;
  if (SignalWatch::pending()) [[maybe_unused]] const ssize_t n = ::write(ends[1], &byte, 1);
}

void watch(int s) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  if (s == SIGPIPE) {
    action.sa_handler = SIG_IGN;
  } else {
    action.sa_handler = onSignal;
    // An end signal ends a blocked write or wait; what ends waits for nothing.
    const bool ends = s != SIGWINCH && s != SIGTSTP && s != SIGCONT;
    action.sa_flags = ends ? 0 : SA_RESTART;
    // A stop and a continue are noted in the order they came: neither handler runs inside
    // the other.
    if (s == SIGTSTP || s == SIGCONT) {
      sigaddset(&action.sa_mask, SIGTSTP);
      sigaddset(&action.sa_mask, SIGCONT);
    }
  }
  ::sigaction(s, &action, &gPrevious[s]);
  gWatched.push_back(s);
}

sigset_t stopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  return set;
}

bool stopPending() {
  sigset_t pending;
  return ::sigpending(&pending) == 0 && sigismember(&pending, SIGTSTP) == 1;
}

// SIGTSTP from its handler to the signalfd, once the pipe is there: blocked first, so that
// one that comes meanwhile waits for the signalfd or is the handler's.
void makeStopFd() {
  const sigset_t stop = stopSet();
  ::pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  const int fd = ::signalfd(-1, &stop, SFD_NONBLOCK | SFD_CLOEXEC);
  if (fd < 0) {
    ::pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
    return;
  }
  gStopFd = fd;
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(SIGTSTP, &standard, nullptr);
}

void install() {
  // The end signals that are not real-time are watched from the start: a write that blocks
  // before the first wait (standard output that takes nothing from the start) must still
  // end at one of them.
  for (const int s : os::posix::endSignals()) {
    if (!isRealTime(s)) watch(s);
  }
  const std::vector<int> later = signalsWatchedFromTheFirstWait();
  sigset_t blocked;
  sigemptyset(&blocked);
  for (const int s : later) sigaddset(&blocked, s);
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &blocked, &before);
  sigemptyset(&gBlockedUntilWatched);
  for (const int s : later) {
    if (sigismember(&before, s) == 0) sigaddset(&gBlockedUntilWatched, s);
  }
  gWatchingAll = false;
}

void watchTheRest() {
  if (gWatchingAll) return;
  gWatchingAll = true;
  for (const int s : signalsWatchedFromTheFirstWait()) watch(s);
  // What came meanwhile is taken here, by the handler.
  ::pthread_sigmask(SIG_UNBLOCK, &gBlockedUntilWatched, nullptr);
}

void uninstall() {
  // A signal still held back is taken before the handlers go, not left to its default
  // action once the terminal is given back.
  watchTheRest();
  for (const int s : gWatched) ::sigaction(s, &gPrevious[s], nullptr);
  gWatched.clear();
  if (gStopFd >= 0) {
    ::close(gStopFd);
    gStopFd = -1;
    // A stop still pending acts now, by its own action, once the terminal is given back.
    if (sigismember(&gBlockedUntilWatched, SIGTSTP) == 1) {
      const sigset_t stop = stopSet();
      ::pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
    }
  }
  if (const int to = gWriteEnd.exchange(-1); to >= 0) ::close(to);
  if (gReadEnd >= 0) ::close(gReadEnd);
  gReadEnd = -1;
  gPipeTried = false;
  gEndRequests.store(0);
  gResized.store(false);
  gStopRequested.store(false);
  gContinued.store(false);
}

}  // namespace

SignalWatch::SignalWatch() {
  if (gWatchers++ == 0) install();
}

SignalWatch::~SignalWatch() {
  if (--gWatchers == 0) {
    gAlsoRaised.store(nullptr);
    uninstall();
    arrived_.store(false);
    ending_.store(false);
    gEndingDeadline.reset();
  }
}

void SignalWatch::watchAll() { watchTheRest(); }

int SignalWatch::fd() const {
  watchTheRest();
  if (!gPipeTried) {
    makePipe();
    makeStopFd();
  }
  return gReadEnd;
}

int SignalWatch::stopFd() const { return gStopFd; }

void SignalWatch::stopArrived() {
  gStopSeen.store(true);
  arrived_.store(true);
}

std::chrono::steady_clock::duration SignalWatch::endingTimeLeft() {
  const auto now = std::chrono::steady_clock::now();
  if (!gEndingDeadline) gEndingDeadline = now + kEndingWrites;
  return *gEndingDeadline - now;
}

void SignalWatch::alsoRaise(std::atomic<bool>& flag) { gAlsoRaised.store(&flag); }

void SignalWatch::stopRaising(std::atomic<bool>& flag) {
  std::atomic<bool>* given = &flag;
  gAlsoRaised.compare_exchange_strong(given, nullptr);
}

void SignalWatch::drain() {
  char bytes[64];
  while (gReadEnd >= 0 && ::read(gReadEnd, bytes, sizeof bytes) > 0) {
  }
}

SignalWatch::Arrived SignalWatch::take() {
  // The common case, called on every pump: nothing arrived, one flag says so, and no
  // system call is made. A byte the pipe may still hold from a signal taken meanwhile
  // wakes one wait, which drains it. A signal that comes after the flag is cleared sets it
  // again, for the next take.
  if (!pending() || !arrived_.exchange(false)) return {};
  drain();
  Arrived a;
  a.endRequests = gEndRequests.exchange(0);
  a.resized = gResized.exchange(false);
  // A stop that a continue has answered already asks for nothing: one the handler took
  // (before the signalfd, or without one) that a continue came after, one the signalfd
  // showed that a continue threw away.
  const bool byHandler = gStopRequested.exchange(false) && gLastStop.load() > gLastContinue.load();
  const bool bySignalFd = gStopSeen.exchange(false) && stopPending();
  a.stopRequested = byHandler || bySignalFd;
  a.continued = gContinued.exchange(false);
  return a;
}

void SignalWatch::stopProcess() {
  const sigset_t stop = stopSet();
  if (gStopFd >= 0 && stopPending()) {
    // The very signal that asked for the stop, still pending, stops the process here, by
    // its default action; unless a continue came since and threw it away. A process group
    // with no parent shell to continue it (an orphaned one) has it discarded and goes on.
    ::pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
    ::pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    return;
  }
  // A handler took the stop: the process raises its own, blocked first, so that a continue
  // from then on throws it away; one that came since the stop was asked for throws it away
  // here. Only a continue that comes in the moment the raise takes may still be lost.
  const unsigned asked = gLastStop.load();
  sigset_t previous;
  ::pthread_sigmask(SIG_BLOCK, &stop, &previous);
  struct sigaction ours {};
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(SIGTSTP, &standard, &ours);
  ::raise(SIGTSTP);
  if (gLastContinue.load() > asked) {
    const timespec now{};
    ::sigtimedwait(&stop, nullptr, &now);
  }
  ::pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  ::sigaction(SIGTSTP, &ours, nullptr);
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace tarv::os::posix
