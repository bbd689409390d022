#pragma once
// Turns the bytes a terminal sends into host key events and terminal replies, a read at a
// time, told the time by its caller (it never reads a clock): escape sequences (CSI and SS3
// with parameters, the Linux console's CSI [ A..E), ESC-prefixed Alt, C0 controls, DEL and
// UTF-8 text. A lone ESC is told from the start of a sequence by kEscapeTimeout.
//
// Bounded: a sequence longer than kMaxSequenceBytes is dropped whole, a malformed one is
// dropped and the byte that broke it read afresh, and at most kMaxReplies replies are kept
// (the oldest goes first). Nothing any input does makes it grow, loop or fail.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "encoding/utf8.h"
#include "host/keys/control_sequence.h"
#include "host/keys/host_key_event.h"
#include "host/keys/reply_queue.h"

namespace tarv::host::keys {

class TerminalDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  // How long an incomplete sequence may wait for its next byte. A lone ESC becomes the Esc
  // key once this has passed since it arrived.
  static constexpr std::chrono::milliseconds kEscapeTimeout{50};
  static constexpr std::size_t kMaxSequenceBytes = 64;

  // The bytes of one read, which arrived at `now`; complete keys are appended to `out`.
  void feed(std::span<const std::uint8_t> bytes, Clock::time_point now, std::vector<HostKeyEvent>& out);
  // One byte that arrived at `now`.
  void feed(std::uint8_t byte, Clock::time_point now, std::vector<HostKeyEvent>& out);
  // Settles an incomplete sequence that has waited kEscapeTimeout.
  void expire(Clock::time_point now, std::vector<HostKeyEvent>& out);
  // When expire must next be called; nothing when no sequence is incomplete.
  std::optional<Clock::time_point> deadline() const;

  // The next cursor position report (CSI row;col R) is a reply, even where it has the shape
  // of a key (CSI 1;2R is also Shift+F3). Call once per report requested.
  void expectCursorReport();
  ReplyQueue& replies() { return replies_; }
  // The terminal speaks the kitty keyboard protocol from now on: every key that arrives as
  // an escape sequence is one of its reports (HostKeyEvent::reported), whose release will
  // be reported too. Text and bare control bytes stay what they were.
  void setKeyboardProtocol(bool on) { keyboardProtocol_ = on; }

 private:
  enum class State : std::uint8_t {
    Ground,
    Escape,         // ESC seen (twice when alt_ is set)
    Sequence,       // inside CSI or SS3
    IgnoreSequence, // inside a sequence too long or malformed: dropped at its final byte
    LinuxFunction,  // CSI [ seen: one letter follows
    Utf8,           // inside a multi-byte UTF-8 character
  };

  void ground(std::uint8_t byte, std::vector<HostKeyEvent>& out);
  void escape(std::uint8_t byte, std::vector<HostKeyEvent>& out);
  void sequence(std::uint8_t byte, std::vector<HostKeyEvent>& out);
  void ignoreSequence(std::uint8_t byte, std::vector<HostKeyEvent>& out);
  void linuxFunction(std::uint8_t byte, std::vector<HostKeyEvent>& out);
  void utf8(std::uint8_t byte, std::vector<HostKeyEvent>& out);

  void startSequence(char introducer);
  void startUtf8(std::uint8_t lead);
  void dispatchSequence(std::vector<HostKeyEvent>& out);
  // The sequence cannot go on: it is dropped and `byte` is read as if none had begun.
  void abandon(std::uint8_t byte, std::vector<HostKeyEvent>& out);
  void emit(HostKeyEvent event, std::vector<HostKeyEvent>& out);
  void emitCharacter(char32_t c, std::vector<HostKeyEvent>& out);
  void emitControl(std::uint8_t byte, std::vector<HostKeyEvent>& out);

  State state_ = State::Ground;
  bool alt_ = false;  // an ESC prefix applies to what follows
  Clock::time_point lastByte_{};
  std::size_t sequenceBytes_ = 0;
  bool sequenceHasIntermediate_ = false;
  ControlSequence current_{};
  char32_t codepoint_ = 0;
  encoding::Utf8Lead lead_{};  // what the lead byte of the character being read began
  int continuationsLeft_ = 0;
  int cursorReportsExpected_ = 0;
  bool keyboardProtocol_ = false;
  ReplyQueue replies_;
};

}  // namespace tarv::host::keys
