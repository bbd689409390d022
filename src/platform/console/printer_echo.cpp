#include "platform/console/printer_echo.h"

#include <array>

#include "errors/error_numbers.h"
#include "errors/failing_operations.h"
#include "platform/run/fatal_error.h"
#include "platform/run/platform_context.h"

namespace tarv::platform::console {

namespace {

void write(run::PlatformContext& ctx, std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || ctx.host.writePrinter(bytes)) return;
  // The echo goes off first: the report of the failure is console output too, and must not
  // be echoed to the printer that just failed.
  ctx.events.echoOn = false;
  run::raiseFatalError(errors::kDeviceError, {.subject = "printer"},
                       run::failureLocationOf(errors::Operation::kWritePrinter));
}

}  // namespace

void echoToPrinter(std::span<const std::uint8_t> bytes) {
  run::PlatformContext& ctx = run::context();
  if (!ctx.events.echoOn) return;
  static constexpr std::array<std::uint8_t, 1> kLineFeed{0x0A};
  // The printer gets the text in runs that end with a CR, each run followed by an LF.
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != 0x0D) continue;
    write(ctx, bytes.subspan(start, i + 1 - start));
    write(ctx, kLineFeed);
    start = i + 1;
  }
  write(ctx, bytes.subspan(start));
}

}  // namespace tarv::platform::console
