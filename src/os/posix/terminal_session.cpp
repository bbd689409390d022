#include "os/posix/terminal_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <optional>
#include <utility>

#include "os/posix/emergency_restore.h"
#include "os/posix/fd_io.h"

namespace tarv::os::posix {

namespace {

// tcsetattr from a background process group raises SIGTTOU, whose default stops the
// process. Giving the terminal its modes back must never stop the tool, so SIGTTOU is
// ignored around it (POSIX then lets the change through).
int setModesEvenInBackground(int fd, const termios& modes) {
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGTTOU, &ignore, &previous);
  int r;
  do {
    // A signal can interrupt the call, so EINTR tries again; any other error ends the loop and is
    // returned.
    r = ::tcsetattr(fd, TCSANOW, &modes);
  } while (r != 0 && errno == EINTR);
  ::sigaction(SIGTTOU, &previous, nullptr);
  return r;
}

}  // namespace

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

std::optional<WindowSize> windowSizeOf(int fd) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0) return std::nullopt;
  return WindowSize{ws.ws_row, ws.ws_col};
}

int openKeyboardTerminal() {
  if (::isatty(STDIN_FILENO) == 1) return -1;
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  // A failed tcgetpgrp gives -1, which equals no process group, so that case closes the descriptor
  // too.
  if (::tcgetpgrp(fd) != ::getpgrp()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TerminalSession::TerminalSession(int inputFd, int outputFd)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      inputIsTerminal_(os::posix::isTerminal(inputFd)),
      outputIsTerminal_(os::posix::isTerminal(outputFd)) {}

TerminalSession::~TerminalSession() { leaveRawMode(); }

void TerminalSession::applyRaw() {
  // Starts from the modes saved on entry, not the terminal's present ones, so a resume drops
  // whatever was set during the stop.
  termios raw = saved_;
  raw.c_iflag &= static_cast<tcflag_t>(~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON));
  raw.c_oflag &= static_cast<tcflag_t>(~OPOST);
  raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL | ICANON | ISIG | IEXTEN));
  // CSIZE masks the whole character-size field, which has to be cleared before CS8 is put in.
  raw.c_cflag &= static_cast<tcflag_t>(~(CSIZE | PARENB));
  raw.c_cflag |= CS8;
  // Reads follow poll(), so a read never waits; it returns what is there.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  int r;
  do {
    r = ::tcsetattr(inputFd_, TCSANOW, &raw);
  } while (r != 0 && errno == EINTR);
}

bool TerminalSession::lineFeedReachesTerminal() const {
  termios modes{};
  if (!outputIsTerminal_ || ::tcgetattr(outputFd_, &modes) != 0) return false;
  // ONLCR acts only while OPOST is on, so one of the two being clear is enough.
  return (modes.c_oflag & OPOST) == 0 || (modes.c_oflag & ONLCR) == 0;
}

bool TerminalSession::enterRawMode() {
  if (!inputIsTerminal_) return false;
  if (raw_) return true;
  if (::tcgetattr(inputFd_, &saved_) != 0) return false;
  os::posix::keepModes(inputFd_, saved_);
  raw_ = true;
  applyRaw();
  if (protocolInUse_) pushKeyboardProtocol();
  setKeyModes();
  return true;
}

void TerminalSession::resumeRawMode() {
  // Only the modes are set again; the keyboard protocol stays as protocolPushed_ records it.
  if (raw_) applyRaw();
}

void TerminalSession::leaveRawMode() {
  if (!raw_) return;
  popKeyboardProtocol();
  resetKeyModes();
  setModesEvenInBackground(inputFd_, saved_);
  os::posix::forgetModes();
  raw_ = false;
}

void TerminalSession::useKeyboardProtocol(std::string_view push, std::string_view pop) {
  if (!outputIsTerminal_) return;
  protocolPush_ = push;
  protocolPop_ = pop;
  protocolInUse_ = true;
  // Outside raw mode the sequences are only remembered, and the next enterRawMode pushes them.
  if (raw_) pushKeyboardProtocol();
}

void TerminalSession::dropKeyboardProtocol() {
  popKeyboardProtocol();
  protocolInUse_ = false;
}

void TerminalSession::useKeyModes(std::string_view set, std::string_view reset) {
  if (!outputIsTerminal_) return;
  keyModesSetText_ = set;
  keyModesReset_ = reset;
  if (raw_) setKeyModes();
}

void TerminalSession::setKeyModes() {
  if (keyModesSet_ || keyModesSetText_.empty()) return;
  os::posix::keepKeyModes(outputFd_, keyModesReset_);
  keyModesSet_ = true;
  writeAll(outputFd_, keyModesSetText_);
}

void TerminalSession::resetKeyModes() {
  if (!keyModesSet_) return;
  keyModesSet_ = false;
  writeAll(outputFd_, keyModesReset_);
  os::posix::forgetKeyModes();
}

void TerminalSession::pushKeyboardProtocol() {
  if (protocolPushed_) return;
  // Known before the bytes go out: a crash in between pops one push too many, which a
  // terminal takes as popping what is there.
  os::posix::keepKeyboardProtocol(outputFd_, protocolPop_);
  protocolPushed_ = true;
  writeAll(outputFd_, protocolPush_);
}

void TerminalSession::popKeyboardProtocol() {
  if (!protocolPushed_) return;
  protocolPushed_ = false;
  writeAll(outputFd_, protocolPop_);
  os::posix::forgetKeyboardProtocol();
}

void TerminalSession::discardPendingInput() {
  if (inputIsTerminal_) ::tcflush(inputFd_, TCIFLUSH);
}

os::posix::WindowSize TerminalSession::windowSize() const {
  for (const auto& [isTerminal, fd] : {std::pair{outputIsTerminal_, outputFd_}, std::pair{inputIsTerminal_, inputFd_}}) {
    if (!isTerminal) continue;
    const std::optional<os::posix::WindowSize> size = os::posix::windowSizeOf(fd);
    // A size with a zero in it, such as 0 rows by 80 columns, counts as unknown, and the input
    // terminal is asked next.
    if (size && size->rows > 0 && size->columns > 0) return *size;
  }
  return {};
}

}  // namespace tarv::os::posix
