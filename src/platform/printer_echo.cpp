// First form: passes the bytes on unchanged while the echo is on.
#include "platform/printer_echo.h"

#include "platform/fatal_error.h"
#include "platform/platform_context.h"

namespace tarv::platform {

void echoToPrinter(std::span<const std::uint8_t> bytes) {
  PlatformContext& ctx = context();
  if (!ctx.events.echoOn) return;
  if (!ctx.host.writePrinter(bytes)) raiseFatalError(57);
}

}  // namespace tarv::platform
