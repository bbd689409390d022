#pragma once
// The kitty keyboard protocol as the terminal host uses it: asking whether the terminal
// speaks it, and the flags pushed while the tool runs. Terminals that speak it (kitty, foot,
// WezTerm, Ghostty, Alacritty 0.13 and later, iTerm2, ...) answer CSI ? u with their flags;
// every terminal answers the device attributes request that follows, so a terminal that
// lacks the protocol is known as soon as that answer comes.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "host/keys/control_sequence.h"
#include "os/posix/host_clock.h"
#include "os/posix/output_ahead.h"

namespace tarv::host::keys {
class TerminalInput;
}

namespace tarv::host::keys::kitty {

// The keyboard protocol's flags, then a primary device attributes request.
inline constexpr std::string_view kQuery = "\x1b[?u\x1b[c";
// Disambiguate (1), report event types (2), report alternate keys (4), report all keys as
// escape codes (8): every key, the modifier keys alone included, arrives as a report with
// its press, repeats and release, and a text key with its place where its layout types
// another character there than a US one.
inline constexpr unsigned kEventTypes = 2;
inline constexpr unsigned kFlags = 1 | kEventTypes | 4 | 8;
inline constexpr std::string_view kPush = "\x1b[>15u";
// Back to the flags the terminal had before the push.
inline constexpr std::string_view kPop = "\x1b[<u";
// How long the query may wait for the terminal's answer.
inline constexpr std::chrono::milliseconds kAnswerTime{300};

enum class ReplyKind { KeyboardFlags, DeviceAttributes, Other };
ReplyKind classify(const TerminalReply& reply);

// Whether `bytes` are nothing but answers to the query (the device attributes, the keyboard
// protocol's flags), whole: an answer that comes late, which no key sends.
bool onlyTerminalReplies(std::span<const std::uint8_t> bytes);

struct QueryAnswer {
  // The terminal answered CSI ? u: it speaks the protocol, with these flags in force.
  std::optional<unsigned> flags;
  // The device attributes came too: the terminal answered in time.
  bool answered = false;
};

// Sends the query on `outputFd` and reads `inputFd` until the device attributes arrive or
// kAnswerTime has passed on `clock`. What is typed meanwhile goes to `input` as usual. The
// caller checks that both descriptors are terminals and that raw mode is on.
QueryAnswer queryKeyboardProtocol(int inputFd, int outputFd, TerminalInput& input, os::posix::HostClock& clock);

// The query asked at keyboard start and answered when the answer is first needed, so the
// first frame does not wait for the terminal's round trip. It goes out in front of the
// first output (the first frame, in the same write), or on its own when the answer is needed
// before anything was written. Until the answer is read, the terminal's answers wait in
// `input` with the keys typed meanwhile.
class QueryAhead {
 public:
  explicit QueryAhead(os::posix::HostClock& clock) : clock_(clock) {}
  // Holds the query for `output` (a terminal in raw mode); once it is out, the answer may
  // take kAnswerTime.
  void ask(os::posix::OutputAhead& output);
  bool asked() const { return output_ != nullptr || answer_.has_value(); }
  // Reads what the terminal answered, waiting on `inputFd` for it until the time given is
  // up; kept, so the answer is read once. A query still held is sent first.
  QueryAnswer answer(int inputFd, TerminalInput& input);
  // The same, with no wait: what has come by now, and no answer where none has.
  QueryAnswer answerArrived(int inputFd, TerminalInput& input);
  // The answer has been read, or no query is out.
  bool settled() const { return output_ == nullptr; }

 private:
  QueryAnswer answerBy(int inputFd, TerminalInput& input, bool now);

  os::posix::HostClock& clock_;
  os::posix::OutputAhead* output_ = nullptr;  // while the answer is still to be read
  std::optional<QueryAnswer> answer_;
};

}  // namespace tarv::host::keys::kitty
