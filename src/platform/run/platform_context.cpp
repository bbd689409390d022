#include "platform/run/platform_context.h"

#include <cstdio>
#include <cstdlib>

namespace tarv::platform {

namespace {
PlatformContext* bound = nullptr;
}

PlatformContext& context() {
  if (bound == nullptr) {
    std::fputs("tarv: platform operation used with no platform session\n", stderr);
    std::abort();
  }
  return *bound;
}

PlatformSession::PlatformSession(machine::Machine& machine, Host& host) : context_(machine, host) {
  if (bound != nullptr) {
    std::fputs("tarv: platform sessions do not nest\n", stderr);
    std::abort();
  }
  bound = &context_;
}

PlatformSession::~PlatformSession() { bound = nullptr; }

}  // namespace tarv::platform
