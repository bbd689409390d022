#include "host/keys/kitty/keyboard_protocol.h"

#include <poll.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "host/keys/terminal_input.h"
#include "host/posix/fd_io.h"

namespace tarv::host::kitty {

ReplyKind classify(const TerminalReply& reply) {
  if (reply.introducer != '[' || reply.privateMarker != '?' || reply.intermediateCount != 0) return ReplyKind::Other;
  if (reply.final == 'u') return ReplyKind::KeyboardFlags;
  if (reply.final == 'c') return ReplyKind::DeviceAttributes;
  return ReplyKind::Other;
}

namespace {

using Clock = std::chrono::steady_clock;

// Reads until the device attributes answer the query sent before, or `deadline` passes.
QueryAnswer awaitAnswer(int inputFd, TerminalInput& input, Clock::time_point deadline) {
  QueryAnswer answer;
  std::array<std::uint8_t, 256> buffer;
  while (!answer.answered) {
    // The answers first: they may have come with the bytes of the last read.
    while (const std::optional<TerminalReply> reply = input.takeTerminalReply()) {
      switch (classify(*reply)) {
        case ReplyKind::KeyboardFlags: answer.flags = reply->parameter(0, 0, 0); break;
        case ReplyKind::DeviceAttributes: answer.answered = true; break;
        case ReplyKind::Other: break;  // nobody else has asked anything yet
      }
    }
    if (answer.answered) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd p{inputFd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno == EINTR) continue;  // a signal; its flag waits for the next pump
    if (ready <= 0 || (p.revents & POLLIN) == 0) break;
    const long n = readSome(inputFd, buffer);
    if (n == -1) continue;
    if (n <= 0) break;  // hung up: the first pump finds out
    input.feed(std::span(buffer.data(), static_cast<std::size_t>(n)), Clock::now());
  }
  return answer;
}

}  // namespace

QueryAnswer queryKeyboardProtocol(int inputFd, int outputFd, TerminalInput& input, std::chrono::milliseconds limit) {
  if (!writeAll(outputFd, kQuery)) return {};
  return awaitAnswer(inputFd, input, Clock::now() + limit);
}

void QueryAhead::ask(int outputFd, std::chrono::milliseconds limit) {
  if (asked()) return;
  if (!writeAll(outputFd, kQuery)) {
    answer_ = QueryAnswer{};
    return;
  }
  deadline_ = Clock::now() + limit;
}

QueryAnswer QueryAhead::answer(int inputFd, TerminalInput& input) {
  if (deadline_) {
    answer_ = awaitAnswer(inputFd, input, *deadline_);
    deadline_.reset();
  }
  return answer_.value_or(QueryAnswer{});
}

}  // namespace tarv::host::kitty
