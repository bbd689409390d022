#include "pty_pair.h"

#include <poll.h>

#include <cstring>
#include <stdexcept>

namespace tarv::testing {

PtyPair::PtyPair(int rows, int columns) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  if (::openpty(&controller_, &terminal_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
}

PtyPair::~PtyPair() {
  if (controller_ >= 0) ::close(controller_);
  ::close(terminal_);
}

void PtyPair::type(std::string_view bytes) {
  if (::write(controller_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("type");
  }
}

std::string PtyPair::output(int quietMs) {
  std::string out;
  char buffer[4096];
  for (;;) {
    pollfd p{controller_, POLLIN, 0};
    if (::poll(&p, 1, quietMs) <= 0 || (p.revents & POLLIN) == 0) return out;
    const ssize_t n = ::read(controller_, buffer, sizeof buffer);
    if (n <= 0) return out;
    out.append(buffer, static_cast<std::size_t>(n));
  }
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

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace tarv::testing
