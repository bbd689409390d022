#pragma once
// The tool's side of the key traps: handlers, pending and held flags, the queue of traps
// waiting to run, and the printer echo switch. The keyboard side's flags (switch, pressed,
// requests, the standing pause) live in the machine.

#include <array>
#include <cstdint>
#include <functional>

#include "machine/keyboard_side.h"

namespace tarv::platform::run {

using TrapHandler = std::function<void()>;

struct TrapState {
  TrapHandler handler;
  bool pending = false;  // pressed and not yet started
  bool held = false;     // its handler is running
  bool queued = false;   // in EventState::queue; a trap is queued at most once
};

struct EventState {
  std::array<TrapState, machine::kTrapCount + 1> traps{};  // index 0 unused
  // Trap numbers queued for pollEvents, oldest first. Room for every trap once.
  std::array<std::uint8_t, machine::kTrapCount> queue{};
  int queueLength = 0;
  bool echoOn = false;
};

}  // namespace tarv::platform::run
