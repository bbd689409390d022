/*
 * Joins a test to the host through a real pseudo-terminal: the test types and reads on the
 * controller side, the host uses the terminal side. Since bytes take a moment to cross, typing
 * outside line mode waits until the terminal side counts them as readable, and collecting output
 * goes on until a marker written behind it comes through. Both waits throw once a time limit has
 * passed.
 */
#include "pty_pair.h"

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace tarv::testing {

namespace {

// Bytes cross a pseudo-terminal a moment after they are written; far longer than that means
// they never will.
constexpr auto kCrossingLimit = std::chrono::seconds(5);

// Written on the host's side after what the host wrote, so it reaches the test's side after
// all of it. An application program command, which no host writes.
constexpr std::string_view kFence = "\x1b_pty-pair-fence\x1b\\";

// One write may take only part of the bytes, so the rest goes round again; a full non-blocking
// descriptor is polled until it has room, and an interrupted call is repeated.
void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, -1);
    } else if (!(n < 0 && errno == EINTR)) {
      throw std::runtime_error("write to the pseudo-terminal");
    }
  }
}

}  // namespace

PtyPair::PtyPair(int rows, int columns) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  if (::openpty(&controller_, &terminal_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
}

PtyPair::~PtyPair() {
  // hangUp() leaves -1 here, which keeps the descriptor from being closed twice.
  if (controller_ >= 0) ::close(controller_);
  ::close(terminal_);
}

void PtyPair::type(std::string_view bytes) {
  // Counted before writing: with 2 bytes unread and 3 typed, the wait is for 5. Line mode skips
  // the wait, since bytes without a line end do not become readable there.
  const std::size_t before = pending();
  writeAll(controller_, bytes);
  if ((modes().c_lflag & ICANON) == 0) awaitPending(before + bytes.size());
}

std::size_t PtyPair::pending() const {
  int count = 0;
  if (::ioctl(terminal_, FIONREAD, &count) != 0) return 0;
  return static_cast<std::size_t>(count);
}

void PtyPair::awaitPending(std::size_t count) const {
  const auto limit = std::chrono::steady_clock::now() + kCrossingLimit;
  while (pending() < count) {
    if (std::chrono::steady_clock::now() > limit) throw std::runtime_error("typed bytes never reached the host");
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

std::string PtyPair::output() {
  writeAll(terminal_, kFence);
  std::string out;
  char buffer[4096];
  const auto limit = std::chrono::steady_clock::now() + kCrossingLimit;
  // The fence can arrive split over several reads, so the tail of everything gathered is compared;
  // the size test comes first to keep the subtraction from wrapping.
  while (out.size() < kFence.size() || out.compare(out.size() - kFence.size(), kFence.size(), kFence) != 0) {
    if (std::chrono::steady_clock::now() > limit) throw std::runtime_error("the host's output never arrived");
    pollfd p{controller_, POLLIN, 0};
    // The short timeout brings the loop back to the limit check even when nothing arrives.
    if (::poll(&p, 1, 100) <= 0 || (p.revents & POLLIN) == 0) continue;
    const ssize_t n = ::read(controller_, buffer, sizeof buffer);
    if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
  }
  out.resize(out.size() - kFence.size());
  return out;
}

void PtyPair::resize(int rows, int columns) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(controller_, TIOCSWINSZ, &ws);
}

termios PtyPair::modes() const {
  termios t{};
  ::tcgetattr(terminal_, &t);
  return t;
}

void PtyPair::hangUp() {
  ::close(controller_);
  controller_ = -1;
}

// Compared field by field because a memcmp of the whole struct could also compare padding bytes.
bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace tarv::testing
