#include "answering_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <stdexcept>

namespace tarv::testing {

AnsweringTerminal::AnsweringTerminal(Answers answers) : answers_(answers) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  if (::openpty(&controller_, &terminal_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
  thread_ = std::thread([this] { answer(); });
}

AnsweringTerminal::~AnsweringTerminal() {
  stop_ = true;
  thread_.join();
  ::close(controller_);
  ::close(terminal_);
}

void AnsweringTerminal::type(std::string_view bytes) {
  if (::write(controller_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("type");
  }
}

std::string AnsweringTerminal::written() {
  std::lock_guard<std::mutex> lock(mutex_);
  return written_;
}

bool AnsweringTerminal::waitFor(std::string_view text, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (written().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

termios AnsweringTerminal::modes() const {
  termios t{};
  ::tcgetattr(terminal_, &t);
  return t;
}

void AnsweringTerminal::answer() {
  std::size_t scanned = 0;
  char buffer[4096];
  while (!stop_) {
    pollfd p{controller_, POLLIN, 0};
    if (::poll(&p, 1, 10) <= 0 || (p.revents & POLLIN) == 0) continue;
    const ssize_t n = ::read(controller_, buffer, sizeof buffer);
    if (n <= 0) continue;
    std::string reply;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      written_.append(buffer, static_cast<std::size_t>(n));
      // Each query once, in the order written.
      for (;;) {
        const std::size_t flags = written_.find("\x1b[?u", scanned);
        const std::size_t attributes = written_.find("\x1b[c", scanned);
        const std::size_t next = std::min(flags, attributes);
        if (next == std::string::npos) break;
        if (next == flags) {
          const bool pushed = written_.rfind("\x1b[>11u", flags) != std::string::npos;
          if (answers_ == Answers::ProtocolAndAttributes) reply += pushed ? "\x1b[?11u" : "\x1b[?0u";
          if (answers_ == Answers::KeepsNoEventTypes) reply += pushed ? "\x1b[?9u" : "\x1b[?0u";
          scanned = flags + 4;
        } else {
          if (answers_ != Answers::Nothing) reply += "\x1b[?62;22c";
          scanned = attributes + 3;
        }
      }
    }
    if (!reply.empty()) type(reply);
  }
}

}  // namespace tarv::testing
