#pragma once
// The signals the terminal host answers, turned into flags and a readable descriptor (the
// self-pipe), so that nothing happens inside a handler: the host acts on them at its next
// pumpInput, and a wait in poll() wakes at once. An end signal also interrupts a system call
// it comes during (no restart), so that a write to output nobody takes gives way (fd_io.h).
// Broken pipes are ignored while a watch exists. One watch serves the whole process; a
// second one shares the first's state.
//
// A new watch answers the end signals that are not real-time at once; the real-time ones,
// SIGWINCH, SIGTSTP, SIGCONT and SIGPIPE are blocked until the first wait watches them
// (watchAll, fd), so that the start to the first frame does without their 35 sigactions.

#include <atomic>
#include <chrono>

namespace tarv::os::posix {

class SignalWatch {
 public:
  struct Arrived {
    int endRequests = 0;   // end signals (os::posix::endSignals): SIGTERM, SIGHUP, SIGINT, ...
    bool resized = false;  // SIGWINCH
    bool stopRequested = false;  // SIGTSTP
    bool continued = false;      // SIGCONT
  };

  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // From now on every signal the watch answers is watched, and one that came while it was
  // blocked is taken. The first wait calls this before anything else.
  void watchAll();
  // Readable once a watched signal has arrived, until take() is called. The pipe is made at
  // the first call, by the first wait, so that the start to the first frame does without it;
  // -1 when it could not be made. Watches every signal first (watchAll).
  int fd() const;
  // Readable while a SIGTSTP waits for the process to stop by it (see stopProcess); -1
  // where a handler takes the stop instead. Made with the pipe. A wait that finds it
  // readable says so (stopArrived); take() then says that a stop is asked for.
  int stopFd() const;
  void stopArrived();
  // What arrived since the last call; clears it.
  Arrived take();
  // Whether anything arrived that take() has not taken: one flag, looked at on every pump.
  static bool pending() { return arrived_.load(std::memory_order_relaxed); }
  // An end signal came while a watch stands: the run is ending, for good.
  static bool ending() { return ending_.load(std::memory_order_relaxed); }
  // How long the ending run's writes have left, kEndingWrites from the first time asked.
  static std::chrono::steady_clock::duration endingTimeLeft();
  static constexpr std::chrono::milliseconds kEndingWrites{250};
  // Empties the pipe once a wait saw it readable; the flags keep what arrived.
  void drain();
  // From now on each signal also raises `flag`, after the flags of what arrived, so that
  // whoever looks at it instead of pending() learns of the signal as soon. One flag at a
  // time, the last one given, until it is given back or the last watch goes.
  void alsoRaise(std::atomic<bool>& flag);
  void stopRaising(std::atomic<bool>& flag);

  // Stops the process as the terminal's stop key would, and returns once it is continued,
  // or at once where a SIGCONT came after the stop was asked for.
  void stopProcess();

 private:
  friend void onSignal(int signal);
  // Set after any other flag of what arrived.
  static inline std::atomic<bool> arrived_{false};
  static inline std::atomic<bool> ending_{false};
};

}  // namespace tarv::os::posix
