#pragma once
// The one PC-9801 the tool runs on: the machine, the host that stands in for its hardware,
// and the state of the console, keyboard and events. The operations of the platform layer
// take no context argument, as the tool calls them; they use the bound one.

#include <string>

#include "machine/machine.h"
#include "platform/run/console_state.h"
#include "platform/run/event_state.h"
#include "platform/run/host.h"

namespace tarv::platform::run {

struct KeyboardState {
  bool inputIsConsole = true;
  // The last pollKey found nothing: the next step boundary may wait for input.
  bool idle = false;
  // The last pollKey found nothing, and the VRAM generation at that moment. Only a second
  // empty pollKey with nothing drawn in between sets `idle`: a pass that finds no key may
  // still have drawing to do (the first highlight), which must not wait for a key.
  bool lastPollEmpty = false;
  std::uint64_t lastEmptyPollGeneration = 0;
};

struct PlatformContext {
  PlatformContext(machine::Machine& m, Host& h) : machine(m), host(h) {}

  machine::Machine& machine;
  Host& host;
  ConsoleState console;
  KeyboardState keyboard;
  EventState events;
  // endProgram or raiseFatalError has begun: no trap handler is started any more.
  bool ending = false;
  // The line for standard error that noteForTheEnd left for the end of the run.
  std::string endNote;
};

namespace detail {
inline PlatformContext* boundContext = nullptr;
[[noreturn]] void noContextBound();
}  // namespace detail

// The bound context. Calling a platform operation with none bound is a programming error.
// Inline: every step boundary asks for it.
inline PlatformContext& context() {
  if (detail::boundContext == nullptr) [[unlikely]] detail::noContextBound();
  return *detail::boundContext;
}

// Binds a fresh context (all state as at power-on) for its lifetime; main and every test
// create one. Sessions do not nest.
class PlatformSession {
 public:
  PlatformSession(machine::Machine& machine, Host& host);
  ~PlatformSession();
  PlatformSession(const PlatformSession&) = delete;
  PlatformSession& operator=(const PlatformSession&) = delete;

  PlatformContext& context() { return context_; }

 private:
  PlatformContext context_;
};

}  // namespace tarv::platform::run
