#include "host/printer/printer_device.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace tarv::host::printer {

namespace {

std::string destinationFromEnvironment() {
  const char* named = std::getenv(PrinterDevice::kEnvironmentVariable);
  return (named != nullptr && *named != '\0') ? named : PrinterDevice::kDefaultPath;
}

// A pipe or socket whose reader has gone raises SIGPIPE, which would end the tool before it
// could give the terminal back. The signal is held off for the write, and a SIGPIPE the
// write raised is taken back, so the write only fails.
class SigpipeHeldOff {
 public:
  SigpipeHeldOff() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeHeldOff() {
    if (raised_ && !alreadyPending_) {
      const timespec none{0, 0};
      while (sigtimedwait(&pipe_, nullptr, &none) == -1 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeldOff(const SigpipeHeldOff&) = delete;
  SigpipeHeldOff& operator=(const SigpipeHeldOff&) = delete;

  void raised() { raised_ = true; }

 private:
  sigset_t pipe_{};
  sigset_t old_{};
  bool alreadyPending_ = false;
  bool raised_ = false;
};

}  // namespace

PrinterDevice::PrinterDevice() : path_(destinationFromEnvironment()) {}

PrinterDevice::PrinterDevice(std::string path) : path_(std::move(path)) {}

PrinterDevice::~PrinterDevice() {
  if (fd_ >= 0) ::close(fd_);
}

bool PrinterDevice::open() {
  // O_NONBLOCK only for the open itself: a FIFO with no reader fails at once instead of
  // waiting for one forever. O_NOCTTY: a terminal named as the printer never becomes the
  // tool's controlling terminal.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd < 0) return false;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool PrinterDevice::write(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return true;
  if (fd_ < 0 && !open()) return false;
  SigpipeHeldOff sigpipe;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      if (n < 0 && errno == EPIPE) sigpipe.raised();
      return false;
    }
  }
  return true;
}

}  // namespace tarv::host::printer
