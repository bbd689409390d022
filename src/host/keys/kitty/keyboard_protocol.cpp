#include "host/keys/kitty/keyboard_protocol.h"

#include <poll.h>

#include <array>
#include <cstdint>
#include <utility>

#include "host/keys/terminal_input.h"
#include "os/posix/fd_io.h"

namespace tarv::host::keys::kitty {

ReplyKind classify(const TerminalReply& reply) {
  if (reply.introducer != '[' || reply.privateMarker != '?' || reply.intermediateCount != 0) return ReplyKind::Other;
  if (reply.final == 'u') return ReplyKind::KeyboardFlags;
  if (reply.final == 'c') return ReplyKind::DeviceAttributes;
  return ReplyKind::Other;
}

namespace {

// Reads until the device attributes answer the query sent before, or `deadline` passes;
// what has come by then is read in any case.
QueryAnswer awaitAnswer(int inputFd, TerminalInput& input, os::posix::HostClock& clock,
                        os::posix::HostClock::TimePoint deadline) {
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
    pollfd p{inputFd, POLLIN, 0};
    // Nothing ready: the deadline passed, or a signal came, whose flag waits for the next pump.
    if (clock.waitFor(std::span(&p, 1), deadline) == 0) {
      if (clock.now() >= deadline) break;
      continue;
    }
    if ((p.revents & POLLIN) == 0) break;
    const long n = os::posix::readSome(inputFd, buffer);
    if (n == -1) continue;
    if (n <= 0) break;  // hung up: the first pump finds out
    input.feed(std::span(buffer.data(), static_cast<std::size_t>(n)), clock.now());
  }
  return answer;
}

}  // namespace

QueryAnswer queryKeyboardProtocol(int inputFd, int outputFd, TerminalInput& input, os::posix::HostClock& clock) {
  if (!os::posix::writeAll(outputFd, kQuery)) return {};
  return awaitAnswer(inputFd, input, clock, clock.now() + kAnswerTime);
}

void QueryAhead::ask(os::posix::OutputAhead& output) {
  if (asked()) return;
  output.hold(kQuery);
  output_ = &output;
}

QueryAnswer QueryAhead::answer(int inputFd, TerminalInput& input) { return answerBy(inputFd, input, false); }

QueryAnswer QueryAhead::answerArrived(int inputFd, TerminalInput& input) { return answerBy(inputFd, input, true); }

QueryAnswer QueryAhead::answerBy(int inputFd, TerminalInput& input, bool now) {
  if (output_ != nullptr) {
    os::posix::OutputAhead& output = *std::exchange(output_, nullptr);
    if (!output.flush()) {
      answer_ = QueryAnswer{};
    } else {
      const os::posix::HostClock::TimePoint sent = output.sentAt().value_or(clock_.now());
      answer_ = awaitAnswer(inputFd, input, clock_, now ? clock_.now() : sent + kAnswerTime);
    }
  }
  return answer_.value_or(QueryAnswer{});
}

bool onlyTerminalReplies(std::span<const std::uint8_t> bytes) {
  // ESC [ ? parameters, then the final byte of a device attributes or keyboard flags answer.
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < 4 || bytes[at] != 0x1B || bytes[at + 1] != '[' || bytes[at + 2] != '?') return false;
    at += 3;
    while (at < bytes.size() && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';')) ++at;
    if (at == bytes.size() || (bytes[at] != 'c' && bytes[at] != 'u')) return false;
    ++at;
  }
  return !bytes.empty();
}

}  // namespace tarv::host::keys::kitty
