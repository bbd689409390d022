#pragma once
// The tool's side of the key traps: handlers, pending and held flags, the queue of traps
// waiting to run, and the printer echo switch. The keyboard side's flags (switch, pressed,
// requests) live in the machine.

#include <array>
#include <cstdint>
#include <functional>

#include "platform/machine/keyboard_side.h"

namespace tarv::platform {

using TrapHandler = std::function<void()>;

struct TrapState {
  TrapHandler handler;
  bool pending = false;
  bool held = false;
  bool queued = false;
};

struct EventState {
  std::array<TrapState, machine::kTrapCount + 1> traps{};  // index 0 unused
  // Trap numbers queued for pollEvents, oldest first.
  std::array<std::uint8_t, machine::kTrapCount> queue{};
  int queueLength = 0;
  bool echoOn = false;
};

}  // namespace tarv::platform
