/*
 * Binds one context at a time through a shared pointer and aborts when that rule is broken.
 */
#include "platform/run/platform_context.h"

#include <cstdio>
#include <cstdlib>

namespace tarv::platform::run {

void detail::noContextBound() {
  std::fputs("tarv: platform operation used with no platform session\n", stderr);
  std::abort();
}

PlatformSession::PlatformSession(machine::Machine& machine, Host& host) : context_(machine, host) {
  if (detail::boundContext != nullptr) {
    std::fputs("tarv: platform sessions do not nest\n", stderr);
    std::abort();
  }
  detail::boundContext = &context_;
}

// Unbinds before context_ is destroyed, so the pointer is never left on a dead context.
PlatformSession::~PlatformSession() { detail::boundContext = nullptr; }

}  // namespace tarv::platform::run
