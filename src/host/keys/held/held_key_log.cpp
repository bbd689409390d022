/*
 * Keeps an optional log file and makes outside text fit to go into it. A descriptor of -1 stands
 * for no log, whether none was asked for, the open failed or a write did, and write() then does
 * nothing.
 */
#include "host/keys/held/held_key_log.h"

#include <fcntl.h>
#include <unistd.h>

#include "os/posix/fd_io.h"

namespace tarv::host::keys::held {

std::string shownInLog(std::string_view s) {
  constexpr std::size_t kMost = 40;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < s.size() && i < kMost; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The backslash is escaped too, as \x5c, so a typed \x1b cannot be taken for a real escape
    // byte.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (s.size() > kMost) out += "...";
  return out;
}

HeldKeyLog::HeldKeyLog(const std::optional<std::string>& path) {
  if (!path) return;
  // Not the terminal itself, should the path name one: it would land on the screen.
  fd_ = ::open(path->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd_ >= 0 && ::isatty(fd_) == 1) {
    ::close(fd_);
    fd_ = -1;
  }
}

HeldKeyLog::~HeldKeyLog() {
  if (fd_ >= 0) ::close(fd_);
}

// `text` goes in as given, so outside text has to pass through shownInLog first.
void HeldKeyLog::write(std::string_view text) {
  if (fd_ < 0) return;
  std::string line = "tarv[" + std::to_string(::getpid()) + "]: held keys: ";
  line += text;
  line += '\n';
  if (!os::posix::writeAll(fd_, line)) {
    ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace tarv::host::keys::held
