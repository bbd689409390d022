#pragma once
// The input terminal's modes: raw for the run (no echo, no line editing, no signals from
// control keys, no XON/XOFF, so CTRL+C, CTRL+S and CTRL+Z arrive as bytes), and exactly what
// they were before at the end. Also answers what the descriptors are, how large a terminal
// is, and which terminal is the keyboard when standard input is none.

#include <termios.h>

#include <optional>
#include <string_view>

namespace tarv::os::posix {

struct WindowSize {
  int rows = 0;
  int columns = 0;
};

bool isTerminal(int fd);

// How large the system says the terminal `fd` is: nothing when `fd` is no terminal; 0 rows
// or columns where the system does not know them.
std::optional<WindowSize> windowSizeOf(int fd);

// The keyboard when standard input is not a terminal: the process's controlling terminal,
// as on a PC-9801, whose keyboard is there whatever handle 0 is redirected to. A
// descriptor of it (read and write, closed on exec), or -1 when standard input is itself a
// terminal, the process has no controlling terminal (cron, a daemon, setsid), or it runs
// in the background of it (the terminal then belongs to the job in the foreground, and
// reading it would stop the tool).
int openKeyboardTerminal();

class TerminalSession {
 public:
  TerminalSession(int inputFd, int outputFd);
  // Leaves raw mode if it is still on.
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  int inputFd() const { return inputFd_; }
  int outputFd() const { return outputFd_; }
  bool inputIsTerminal() const { return inputIsTerminal_; }
  bool outputIsTerminal() const { return outputIsTerminal_; }

  // Saves the input terminal's modes and switches raw mode on. False when the input is no
  // terminal or refuses.
  bool enterRawMode();
  // Raw mode again after the process was stopped and continued (the shell puts its own
  // modes on a stopped job's terminal). The modes saved first stay the ones to restore.
  void resumeRawMode();
  // Back to the saved modes. Pending input stays for whoever reads the terminal next.
  void leaveRawMode();
  bool rawMode() const { return raw_; }
  // Throws away what the input terminal has received and nobody has read.
  void discardPendingInput();

  // The kitty keyboard protocol's flags go with raw mode from now on: pushed now (raw mode
  // is on), popped whenever raw mode ends, pushed again whenever it comes back, so the shell
  // never gets the terminal with them. `push` and `pop` are the protocol's sequences, text
  // that lives for the whole run.
  void useKeyboardProtocol(std::string_view push, std::string_view pop);
  // Pops the flags now, and no raw mode pushes them again.
  void dropKeyboardProtocol();
  // Key modes the terminal is told to use with raw mode from now on, `set` when raw mode
  // comes and `reset` when it goes (and on a crash): text that lives for the whole run.
  void useKeyModes(std::string_view set, std::string_view reset);

  // Whether a line feed written to the output terminal reaches it as it is (no output
  // processing turns it into CR LF), as raw mode leaves a terminal that is also the input.
  bool lineFeedReachesTerminal() const;

  // The output terminal's size (or the input's); 0x0 when neither knows.
  os::posix::WindowSize windowSize() const;

 private:
  void applyRaw();
  void pushKeyboardProtocol();
  void popKeyboardProtocol();
  void setKeyModes();
  void resetKeyModes();

  int inputFd_;
  int outputFd_;
  bool inputIsTerminal_;
  bool outputIsTerminal_;
  bool raw_ = false;
  bool protocolInUse_ = false;
  bool protocolPushed_ = false;
  std::string_view protocolPush_;
  std::string_view protocolPop_;
  bool keyModesSet_ = false;
  std::string_view keyModesSetText_;
  std::string_view keyModesReset_;
  termios saved_{};
};

}  // namespace tarv::os::posix
