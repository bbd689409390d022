#pragma once
// A pseudo-terminal for the terminal host's tests: the host gets the terminal side, the
// test plays the terminal on the other side (types bytes, reads what was drawn). Nothing
// here waits for time to pass: typed bytes are awaited until the host's side can read them,
// and what the host wrote is read up to a fence the test writes after it.

#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace tarv::testing {

class PtyPair {
 public:
  explicit PtyPair(int rows = 25, int columns = 80);
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  int terminal() const { return terminal_; }  // what the host reads and writes
  // Types bytes into the terminal. With line editing off (raw mode), returns once the host
  // can read them all; with it on, they wait for their line's end, or for raw mode.
  void type(std::string_view bytes);
  // Bytes the host could read now.
  std::size_t pending() const;
  // Returns once the host can read `count` bytes.
  void awaitPending(std::size_t count) const;
  // What the host has written since the last call.
  std::string output();
  void resize(int rows, int columns);
  termios modes() const;
  // The terminal hangs up: the test's side is closed.
  void hangUp();

 private:
  int controller_ = -1;
  int terminal_ = -1;
};

// The parts of two terminal mode sets that stty -g shows.
bool sameModes(const termios& a, const termios& b);

}  // namespace tarv::testing
