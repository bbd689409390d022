#pragma once
// The tool's logic is written as fixed sequences of steps, and the keyboard's recorded
// events (the quit key, the pause, the printer echo switch) are acted on only at the
// boundaries between them: pollEvents runs before every step and sub-step and at the top of
// every pass of every loop. Each step sequence of the tool is written with these helpers, so
// every boundary shows where the sequence is written and no loop can lack one.
//
// A loop's first pass begins at the boundary of the step the loop makes up; a step that is
// a loop is therefore written as the loop alone.

#include <cstdlib>
#include <utility>

#include "platform/steps/step_boundary.h"

namespace tarv::platform::steps {

// One step: its boundary, then the step. Returns what the step returns.
template <typename Step>
decltype(auto) step(Step&& body) {
  pollEvents();
  return std::forward<Step>(body)();
}

// The last step of a sequence that ends the program; the step never returns.
template <typename Step>
[[noreturn]] void finalStep(Step&& body) {
  pollEvents();
  std::forward<Step>(body)();
  std::abort();  // the body ends the program; control cannot come back here
}

// While `condition` holds, run `pass`. Each test of the condition begins a pass at a
// boundary.
template <typename Condition, typename Pass>
void loopWhile(Condition&& condition, Pass&& pass) {
  for (;;) {
    pollEvents();
    if (!condition()) return;
    pass();
  }
}

// Runs `pass` for i = first, ..., last, each pass at a boundary.
template <typename Pass>
void loopFor(int first, int last, Pass&& pass) {
  for (int i = first; i <= last; ++i) {
    pollEvents();
    pass(i);
  }
}

// Runs passes until one gives a result (an engaged optional), and returns that result. Each
// pass begins at a boundary, which is also the boundary of the pass's first step.
template <typename Pass>
auto loopUntilResult(Pass&& pass) {
  for (;;) {
    pollEvents();
    if (auto result = pass()) return *std::move(result);
  }
}

}  // namespace tarv::platform::steps
