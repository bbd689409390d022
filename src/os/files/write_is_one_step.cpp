/*
 * Blocks the signals for the calling thread and later restores its earlier mask, so construction
 * and destruction belong on one thread.
 */
#include "os/files/write_is_one_step.h"

#include <signal.h>

#include "os/posix/file_size_signal.h"
#include "os/posix/signal_kinds.h"

namespace tarv::os::files {

struct WriteIsOneStep::PreviousMask {
  sigset_t mask;
};

WriteIsOneStep::WriteIsOneStep() {
  sigset_t held;
  sigemptyset(&held);
  for (const int s : os::posix::endSignals()) sigaddset(&held, s);
  os::posix::holdFileSizeSignal(held);
  auto previous = std::make_unique<PreviousMask>();
  if (::pthread_sigmask(SIG_BLOCK, &held, &previous->mask) == 0) previous_ = std::move(previous);
}

WriteIsOneStep::~WriteIsOneStep() {
  // Setting the whole mask back, instead of unblocking, keeps blocked whatever the caller had
  // blocked before.
  if (previous_) ::pthread_sigmask(SIG_SETMASK, &previous_->mask, nullptr);
}

}  // namespace tarv::os::files
