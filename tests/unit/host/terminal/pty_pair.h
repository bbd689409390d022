#pragma once
// A pseudo-terminal for the terminal host's tests: the host gets the terminal side, the
// test plays the terminal on the other side (types bytes, reads what was drawn).

#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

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
  // Types bytes into the terminal.
  void type(std::string_view bytes);
  // What the host has written, waiting until nothing more comes for `quietMs`.
  std::string output(int quietMs = 50);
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
