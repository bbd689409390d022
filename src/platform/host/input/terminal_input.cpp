// First form: accepts bytes and delivers nothing yet; the decoder replaces it.
#include "platform/host/input/terminal_input.h"

namespace tarv::host {

struct TerminalInput::Impl {
  explicit Impl(machine::KeyboardSide& k) : keyboard(k) {}
  machine::KeyboardSide& keyboard;
};

TerminalInput::TerminalInput(machine::KeyboardSide& keyboard) : impl_(std::make_unique<Impl>(keyboard)) {}
TerminalInput::~TerminalInput() = default;

void TerminalInput::feed(std::span<const std::uint8_t>, Clock::time_point) {}
void TerminalInput::expire(Clock::time_point) {}
std::optional<TerminalInput::Clock::time_point> TerminalInput::deadline() const { return std::nullopt; }
void TerminalInput::pump(platform::Host::PumpPoint) {}

}  // namespace tarv::host
