#pragma once
// The console's printer echo: while it is switched on, everything the console prints also
// goes to the standard printer device.

#include <cstdint>
#include <span>

namespace tarv::platform::console {

// Passes bytes the console printed on to the printer when the echo is on (each CR followed
// by LF); a failing write is fatal error 57.
void echoToPrinter(std::span<const std::uint8_t> bytes);

}  // namespace tarv::platform::console
