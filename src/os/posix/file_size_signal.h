#pragma once
// A write past the file size limit (RLIMIT_FSIZE) fails with EFBIG and raises SIGXFSZ at the
// writer, whose default action ends the process. A writer that reports the failure itself
// (the key file's save: error 61, as a full disk) holds SIGXFSZ back (blocks it) around its
// writes, and once a write has failed so, takes the signal that write raised: it ends
// nothing. SIGXFSZ is never ignored: one from anyone else, held back meanwhile, acts as soon
// as the writer lets it through.

#include <signal.h>

namespace tarv::os::posix {

// Adds SIGXFSZ to the signals `held` holds back.
void holdFileSizeSignal(sigset_t& held);
// Called while SIGXFSZ is held back, right after a write failed with EFBIG: the signal it
// raised is taken, without effect.
void takeOwnFileSizeSignal();

}  // namespace tarv::os::posix
