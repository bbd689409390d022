#include "answering_terminal.h"

#include <algorithm>

namespace tarv::testing {

std::string AnsweringTerminal::written() {
  written_ += pty_.output();
  return written_;
}

void AnsweringTerminal::answer() {
  written();
  std::string reply;
  for (;;) {
    const std::size_t flags = written_.find("\x1b[?u", scanned_);
    const std::size_t attributes = written_.find("\x1b[c", scanned_);
    const std::size_t next = std::min(flags, attributes);
    if (next == std::string::npos) break;
    if (next == flags) {
      const bool pushed = written_.rfind("\x1b[>15u", flags) != std::string::npos;
      if (answers_ == Answers::ProtocolAndAttributes) reply += pushed ? "\x1b[?11u" : "\x1b[?0u";
      if (answers_ == Answers::KeepsNoEventTypes) reply += pushed ? "\x1b[?9u" : "\x1b[?0u";
      scanned_ = flags + 4;
    } else {
      if (answers_ != Answers::Nothing) reply += "\x1b[?62;22c";
      scanned_ = attributes + 3;
    }
  }
  if (!reply.empty()) pty_.type(reply);
}

}  // namespace tarv::testing
