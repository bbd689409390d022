#pragma once
// Terminal bytes in, PC-9801 keystrokes out: decodes what a real terminal sends (escape
// sequences, C0 controls, ESC-prefixed Alt, UTF-8 text) and hands the keystrokes to the
// machine's keyboard side, with the held keys that the bytes prove. The terminal host reads
// the bytes and tells the time; nothing here touches the OS.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/host.h"
#include "platform/machine/keyboard_side.h"

namespace tarv::host {

class TerminalInput {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TerminalInput(machine::KeyboardSide& keyboard);
  ~TerminalInput();
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  // Bytes read from the terminal at `now`. Complete keystrokes go to the keyboard side at
  // once, except what must wait for a later pump (see pump).
  void feed(std::span<const std::uint8_t> bytes, Clock::time_point now);
  // Decides what has waited long enough (a lone ESC becomes the ESC key).
  void expire(Clock::time_point now);
  // When expire must next be called; nothing when no sequence is pending.
  std::optional<Clock::time_point> deadline() const;
  // Called at every pumpInput of the host, before the machine is read.
  void pump(platform::Host::PumpPoint where);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarv::host
