#pragma once
// The headless host with a terminal's bytes in front of it: each time the tool waits, the
// next scripted read arrives whole and goes the way a real terminal's bytes go (the decoder,
// the held keys they prove or the keyboard protocol reports, the pacer that hands the
// keystrokes to the keyboard side in their turn). Time is fixed: a lone ESC settles at once.
// Scripted keystroke batches still work as in the headless host, after the reads.

#include <chrono>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/keys/terminal_decoder.h"
#include "host/keys/terminal_input.h"

namespace tarv::testing {

class TerminalBytesHost : public host::headless::HeadlessHost {
 public:
  explicit TerminalBytesHost(machine::Machine& machine) : HeadlessHost(machine), input_(machine.keyboard) {}

  // Key reports as a terminal speaking the kitty keyboard protocol sends them.
  void useKeyboardProtocol() { input_.useKeyboardProtocol(); }
  // One read of the terminal: all of `bytes` at once.
  void scriptRead(std::string_view bytes) { reads_.emplace_back(bytes.begin(), bytes.end()); }
  std::size_t scriptedReadsLeft() const { return reads_.size(); }
  host::keys::TerminalInput& input() { return input_; }

  InputState pumpInput(PumpPoint where) override {
    const InputState state = HeadlessHost::pumpInput(where);
    input_.handOver(where);
    return state;
  }

  InputState waitForInput() override {
    if (input_.keystrokeReady()) return InputState::Open;  // what was read before is still coming
    if (reads_.empty()) return HeadlessHost::waitForInput();
    ++waits;
    const auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    input_.feed(reads_.front(), now);
    input_.expire(now + host::keys::TerminalDecoder::kEscapeTimeout);
    reads_.pop_front();
    return InputState::Open;
  }

 private:
  host::keys::TerminalInput input_;
  std::deque<std::vector<std::uint8_t>> reads_;
};

}  // namespace tarv::testing
